// A node program's environment is the process's, and its data is found beside the build
// (build/web/assets links to the source tree's) unless RINGSIDE_ASSETS says otherwise. The
// wasm is read from the file beside this script: this emscripten would fetch() it, which node
// does not do for a path.
Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  if (typeof ENV === 'undefined') return;  // a program that reads no environment has none
  Object.assign(ENV, process.env);
  if (!ENV['RINGSIDE_ASSETS']) {
    var path = require('path'), dir = __dirname;
    while (!require('fs').existsSync(path.join(dir, 'assets', 'anim')) && path.dirname(dir) !== dir) dir = path.dirname(dir);
    ENV['RINGSIDE_ASSETS'] = path.join(dir, 'assets');
  }
});
