// The page's side of WebPrefsStore: one IndexedDB object store of key -> value. The page opens
// and reads it before the game starts (PPPrefs.open, through Module.preRun).
mergeInto(LibraryManager.library, {
  $PPPrefs: {
    db: null,
    loaded: {},
    durable: true,
    unsaved: {},   // changes a refused write left, sent again with the next one
    retry: null,
    open: function (done) {
      var fail = function (why) {
        console.warn('saved keys: ' + why + '; progress cannot be saved');
        PPPrefs.durable = false;
        done();
      };
      var request;
      try { request = indexedDB.open('pulp-parade', 1); } catch (e) { return fail('no storage'); }
      request.onupgradeneeded = function () { request.result.createObjectStore('prefs'); };
      request.onerror = function () { fail('the storage cannot be opened'); };
      request.onblocked = function () { fail('the storage is blocked'); };
      request.onsuccess = function () {
        PPPrefs.db = request.result;
        var keys = {};
        var tx = PPPrefs.db.transaction('prefs', 'readonly');
        var cursor = tx.objectStore('prefs').openCursor();
        cursor.onsuccess = function () {
          var c = cursor.result;
          if (!c) return;
          keys[c.key] = c.value;
          c.continue();
        };
        tx.oncomplete = function () { PPPrefs.loaded = keys; done(); };
        tx.onerror = function () { fail('the saved keys cannot be read'); };
      };
    },
    write: function (changes) {
      for (var k in changes) PPPrefs.unsaved[k] = changes[k];
      if (!PPPrefs.db) { PPPrefs.durable = false; return; }
      var batch = PPPrefs.unsaved;
      PPPrefs.unsaved = {};
      var refused = function () {
        for (var k in batch) if (!(k in PPPrefs.unsaved)) PPPrefs.unsaved[k] = batch[k];
        if (PPPrefs.durable) console.warn('saved keys: the storage refused a write; progress cannot be saved');
        PPPrefs.durable = false;
        if (!PPPrefs.retry)
          PPPrefs.retry = setTimeout(function () { PPPrefs.retry = null; PPPrefs.write({}); }, 5000);
      };
      try {
        var tx = PPPrefs.db.transaction('prefs', 'readwrite');
        var store = tx.objectStore('prefs');
        for (var key in batch) {
          if (batch[key] === null) store.delete(key); else store.put(batch[key], key);
        }
        tx.oncomplete = function () {
          if (Object.keys(PPPrefs.unsaved).length === 0) PPPrefs.durable = true;
        };
        tx.onerror = function (e) { e.preventDefault(); };
        tx.onabort = refused;
      } catch (e) {
        refused();
      }
    },
  },
  // The keys are read before main() runs.
  $PPPrefs__postset: 'addOnPreRun(function () { addRunDependency("pulp-prefs"); ' +
                     'PPPrefs.open(function () { removeRunDependency("pulp-prefs"); }); });',

  pp_prefs_loaded__deps: ['$PPPrefs', 'malloc'],
  pp_prefs_loaded: function () {
    var text = JSON.stringify(PPPrefs.loaded);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },
  pp_prefs_write__deps: ['$PPPrefs'],
  pp_prefs_write: function (changes) { PPPrefs.write(JSON.parse(UTF8ToString(changes))); },
  pp_prefs_durable__deps: ['$PPPrefs'],
  pp_prefs_durable: function () { return PPPrefs.durable ? 1 : 0; },
});
