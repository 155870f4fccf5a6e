// A node program's environment is the process's, and its data is found beside the build
// (build/web/assets links to the source tree's) unless RINGSIDE_ASSETS says otherwise. The
// wasm is read from the file beside this script: this emscripten would fetch() it, which node
// does not do for a path. Every process here has the same pid (42), so tests that name their
// scratch files after it would meet when ctest runs them side by side: each process gets a
// temporary folder of its own, removed when it exits.
Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  if (typeof ENV === 'undefined') return;  // a program that reads no environment has none
  Object.assign(ENV, process.env);
  var fs = require('fs'), tmp = fs.mkdtempSync(require('path').join(require('os').tmpdir(), 'ringside-node-'));
  ENV['TMPDIR'] = tmp;
  process.on('exit', function () { fs.rmSync(tmp, { recursive: true, force: true }); });
  if (!ENV['RINGSIDE_ASSETS']) {
    var path = require('path'), dir = __dirname;
    while (!require('fs').existsSync(path.join(dir, 'assets', 'anim')) && path.dirname(dir) !== dir) dir = path.dirname(dir);
    ENV['RINGSIDE_ASSETS'] = path.join(dir, 'assets');
  }
});
