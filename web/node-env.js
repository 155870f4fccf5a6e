// The node program's environment is the process's, and its data is found beside the build
// (build/web/assets links to the source tree's) unless RINGSIDE_ASSETS says otherwise. The
// wasm is read from the file beside this script: this emscripten would fetch() it, which node
// does not do for a path.
Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'ringside.wasm'));
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  Object.assign(ENV, process.env);
  if (!ENV['RINGSIDE_ASSETS']) ENV['RINGSIDE_ASSETS'] = require('path').resolve(__dirname, '..', 'assets');
});
