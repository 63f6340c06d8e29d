// The save folder in the browser's storage (linked as --pre-js).
//
// /save lives in memory (MEMFS) and is kept in IndexedDB in IDBFS's own format
// (one record per path: timestamp, mode, contents), so it loads with IDBFS
// before main runs. Flushing is ours, not FS.syncfs: the folder's paths and
// contents are copied at one instant between two frames (a grouped change is
// never half done there), then written in one IndexedDB transaction, so a page
// closed in the middle keeps the whole change or none of it. One flush runs at
// a time; a change made meanwhile is flushed when it ends.
//
// A browser that refuses storage (none, private mode, quota, the save held by
// another tab) plays on in memory with a notice (Module.zwoopStorageNotice).
// A save that did not load is never written over.

var zwoopSaveFolder = '/save';

Module['zwoopSave'] = (function () {
  var state = {
    usable: false,      // loaded, and this page holds the save
    inFlight: false,
    pending: false,
    captured: null,     // path -> {mtime, size, contents}: the last copy taken
    stored: {},         // path -> true: what IndexedDB holds
    flushes: 0,
    failures: 0,
  };

  function notice(reason) {
    state.usable = false;
    console.warn('save: progress is not kept in this browser (' + reason + ')');
    if (Module['zwoopStorageNotice']) Module['zwoopStorageNotice'](reason);
  }

  // Every path under the folder with its metadata; files carry their contents
  // when `withContents` (copies: later writes do not reach them).
  function walk(withContents) {
    var out = {};
    var stack = [zwoopSaveFolder];
    while (stack.length) {
      var dir = stack.pop();
      var names = FS.readdir(dir);
      for (var i = 0; i < names.length; ++i) {
        if (names[i] === '.' || names[i] === '..') continue;
        var path = dir + '/' + names[i];
        var st = FS.stat(path);
        var entry = { mtime: st.mtime.getTime(), size: st.size, mode: st.mode, dir: FS.isDir(st.mode) };
        if (entry.dir) stack.push(path);
        else if (withContents) entry.contents = FS.readFile(path);
        out[path] = entry;
      }
    }
    return out;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Whether the folder differs from the last copy. A file rewritten within the
  // same millisecond keeps its timestamp: such recent files are compared whole.
  function changed() {
    var last = state.captured;
    if (!last) return true;
    var now = walk(false);
    var keys = Object.keys(now);
    if (keys.length !== Object.keys(last).length) return true;
    for (var i = 0; i < keys.length; ++i) {
      var p = keys[i], a = now[p], b = last[p];
      if (!b || a.dir !== b.dir || a.mtime !== b.mtime || a.size !== b.size) return true;
      if (!a.dir && a.mtime >= state.capturedAt - 1 && !sameBytes(FS.readFile(p), b.contents)) return true;
    }
    return false;
  }

  function flush() {
    var copy = walk(true);
    state.captured = copy;
    state.capturedAt = Date.now();
    state.inFlight = true;
    IDBFS.getDB(zwoopSaveFolder, function (err, db) {
      if (err) return done(err);
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(copy).forEach(function (p) {
          var e = copy[p];
          var record = { timestamp: new Date(e.mtime), mode: e.mode };
          if (!e.dir) record.contents = e.contents;
          store.put(record, p);
        });
        Object.keys(state.stored).forEach(function (p) {
          if (!copy[p]) store.delete(p);
        });
      } catch (e) {
        if (tx) try { tx.abort(); } catch (ignored) {}
        return done(e);
      }
      tx.oncomplete = function () {
        var stored = {};
        Object.keys(copy).forEach(function (p) { stored[p] = true; });
        state.stored = stored;
        done(null);
      };
      tx.onabort = function () { done(tx.error || new Error('the transaction was aborted')); };
    });

    function done(error) {
      if (!state.inFlight) return;
      state.inFlight = false;
      if (error) {
        ++state.failures;
        console.warn('save: the flush failed (' + (error.name || error) + '); the next change tries again');
        if (error.name === 'QuotaExceededError') notice('the storage is full');
      } else {
        ++state.flushes;
      }
      if (state.pending) {
        state.pending = false;
        api.flushIfChanged();
      }
    }
  }

  var api = {
    // Called after every frame and when the page goes away.
    flushIfChanged: function () {
      if (!state.usable) return;
      if (state.inFlight) { state.pending = true; return; }
      if (changed()) flush();
    },
    stats: function () {
      return { usable: state.usable, flushes: state.flushes, failures: state.failures, inFlight: state.inFlight };
    },
  };

  function clearFolder() {
    var all = Object.keys(walk(false)).sort().reverse();
    all.forEach(function (p) {
      try {
        if (FS.isDir(FS.stat(p).mode)) FS.rmdir(p); else FS.unlink(p);
      } catch (ignored) {}
    });
  }

  // Loads the save before main (the run waits for it); a page that may not
  // write it (`refusal`) plays it in memory.
  function load(done, refusal) {
    FS.syncfs(true, function (err) {
      if (err) {
        clearFolder();  // a part of a save is not played over the rest of it
        notice('the storage could not be read: ' + (err.message || err));
      } else if (refusal) {
        notice(refusal);
      } else {
        state.usable = true;
        state.captured = walk(true);
        state.capturedAt = Date.now();
        Object.keys(state.captured).forEach(function (p) { state.stored[p] = true; });
      }
      done();
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir(zwoopSaveFolder);
    FS.mount(IDBFS, {}, zwoopSaveFolder);
    addRunDependency('zwoop-save');
    var finish = function () { removeRunDependency('zwoop-save'); };
    // A second tab of the game would write over the first one's save: the save
    // belongs to the first tab, and the second plays a copy in memory.
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
      navigator.locks.request('zwoop-save', { ifAvailable: true }, function (lock) {
        if (!lock) {
          load(finish, 'the game is open in another tab');
          return;
        }
        load(finish);
        return new Promise(function () {});  // held for the page's life
      }).catch(function (e) {
        notice('the storage lock failed: ' + e);
        finish();
      });
    } else {
      load(finish);
    }
  });

  if (typeof window !== 'undefined') {
    // The last change before the page goes away; the browser may still cut it
    // short, and then the transaction keeps the save as it was.
    window.addEventListener('pagehide', function () { api.flushIfChanged(); });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') api.flushIfChanged();
    });
  }
  return api;
})();
