// Runs inside the game's module before it starts: the save folder lives in the browser's storage (IndexedDB)
// and is read back before the game looks for a save, so that "つづきから" is offered after a reload.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('mirelunde: the saved game could not be read from the browser storage:', error);
    removeRunDependency('save-folder');
  });
  // Files a test or the page hands to the game (a test script), written before it starts.
  var files = Module['startFiles'] || {};
  Object.keys(files).forEach(function (path) {
    var data = files[path];
    FS.writeFile(path, typeof data === 'string' ? data : new Uint8Array(data));
  });
});
