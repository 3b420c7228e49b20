// Runs inside the game's module before it starts: the save folder lives in the browser's storage (IndexedDB)
// and is read back before the game looks for a save, so that "つづきから" is offered after a reload. The
// settings file is kept beside the save. Without the browser's storage the folder is in memory only (the page
// has told the player).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  ENV['XDG_CONFIG_HOME'] = '/save/config';
  // Files a test or the page hands to the game (a test script, a save), written before it starts.
  var writeStartFiles = function () {
    var files = Module['startFiles'] || {};
    Object.keys(files).forEach(function (path) {
      var data = files[path];
      FS.writeFile(path, typeof data === 'string' ? data : new Uint8Array(data));
    });
  };
  if (Module['storageState'] !== 'ok') {
    writeStartFiles();
    return;
  }
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('mirelunde: the saved game could not be read from the browser storage:', error);
    writeStartFiles();
    removeRunDependency('save-folder');
  });
});
