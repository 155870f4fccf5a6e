// The page's side of the game, run before the game's own code starts:
//  - progress: the data folder /save lives in the browser's storage (IndexedDB). It is read in
//    before main() runs, written out after every save the game makes and when the page is
//    hidden or left. Storage that is refused or full never stops the game: a note says that
//    progress will not be kept, and the console says why.
//  - sound: phones start a page's audio only after a touch or a click, so the first one starts
//    it; a hidden page suspends it (the game pauses itself, as it does when it loses focus).
//  - the load screen, until the first frame; a message in place of the canvas when the game
//    cannot run.
//  - ringsidePage.state(): what the game shows now (scene, coins, level, the fighters'
//    health), for the page's tests.
var ringsidePage = (function () {
  'use strict';
  var note = document.getElementById('note');
  var storage = 'loading';  // 'loading', 'ok' or 'failed'
  var syncing = false, syncAgain = false, failedSync = false;
  var soundWasOn = false;
  var shown = false;  // the game has drawn its first frame

  function say(text) {
    note.textContent = text;
    note.hidden = !text;
  }

  function describe(err) {
    if (!err) return 'no reason given';
    if (err.name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
    return err.message || (err.errno !== undefined ? 'error ' + err.errno : String(err));
  }

  function storageRefused(why) {
    storage = 'failed';
    console.error('ringside: progress cannot be kept in the browser\'s storage: ' + why);
    say('Progress will not be kept: ' + why + '. The game goes on.');
  }

  // Writes /save out to IndexedDB. Calls that come while one is under way make one more after it.
  function syncStorage() {
    if (storage !== 'ok') return;  // a folder that never loaded must not overwrite what is stored
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        failedSync = true;
        console.error('ringside: saving progress to the browser\'s storage failed: ' + describe(err));
        say('Progress will not be kept: ' + describe(err) + '. The game goes on and tries again at the next save.');
      } else if (failedSync) {
        failedSync = false;
        say('');
      }
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  }

  function mountStorage() {
    FS.mkdir('/save');
    try {
      if (!window.indexedDB) throw new Error('this browser keeps no storage for pages');
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      storageRefused(describe(e));
      return;
    }
    addRunDependency('ringside-storage');
    FS.syncfs(true, function (err) {
      if (err) storageRefused(describe(err));
      else storage = 'ok';
      removeRunDependency('ringside-storage');
    });
  }

  function audioContext() {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  }

  function startSound() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }

  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startSound, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.hidden) {
      soundWasOn = !!ctx && ctx.state === 'running';
      if (soundWasOn) ctx.suspend();
      syncStorage();
    } else if (soundWasOn) {
      ctx.resume();
    }
  });
  window.addEventListener('pagehide', syncStorage);

  Module['preRun'] = (Module['preRun'] || []).concat(mountStorage);

  return {
    syncStorage: syncStorage,
    storage: function () { return storage; },
    // True while progress is on its way to the browser's storage.
    saving: function () { return syncing || syncAgain; },
    running: function () {
      shown = true;
      document.getElementById('loading').hidden = true;
      Module['canvas'].focus();
    },
    failed: function (why) {
      document.getElementById('loading').hidden = true;
      Module['canvas'].hidden = true;
      document.getElementById('why').textContent = why;
      document.getElementById('failed').hidden = false;
    },
    // {} until the game has drawn its first frame.
    state: function () {
      return shown ? JSON.parse(UTF8ToString(Module['_ringside_state']())) : {};
    },
    sound: function () {
      var ctx = audioContext();
      return ctx ? ctx.state : 'none';
    }
  };
})();
window['ringsidePage'] = ringsidePage;
