// The game's data folder (/data: device id, score-server token, social stand-in, logs) kept in
// the page's IndexedDB: read in before main() runs, written back after start-up and whenever
// the page is hidden.
mergeInto(LibraryManager.library, {
  $PPDataDir__deps: ['$FS', '$IDBFS'],
  $PPDataDir: {
    mount: function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('pulp-data');
      FS.syncfs(true, function (error) {
        if (error) console.warn('data folder: cannot read it back (' + error + '); this run starts afresh');
        removeRunDependency('pulp-data');
      });
      document.addEventListener('visibilitychange', function () {
        if (document.hidden) PPDataDir.save();
      });
    },
    save: function () {
      FS.syncfs(false, function (error) {
        if (error) console.warn('data folder: cannot keep it (' + error + ')');
      });
    },
  },
  $PPDataDir__postset: 'addOnPreRun(PPDataDir.mount);',

  pp_data_dir_save__deps: ['$PPDataDir'],
  pp_data_dir_save: function () { PPDataDir.save(); },
});
