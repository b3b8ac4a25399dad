// The page's stores (progress, preferences, records), linked ahead of the game's script: the browser's
// IndexedDB, read whole before main() runs so that the game reads synchronously, and written one strict
// transaction per change (a change is on disk when its transaction completes; localStorage reached the
// disk up to a minute late). One tab of the game saves: the others play on what is stored (Web Locks).
// indexed_db_store.cpp is the game's side of `quorvelStore`.
(function () {
  var DB_NAME = "quorvel", DB_VERSION = 2, STORES = ["progress", "preferences", "records"], META = "meta";
  var LOCK = "quorvel-progress";
  var OLD_PREFIX = "quorvel.", OLD_NAMES = { "pref": "preferences", "record": "records" };
  var CARRIED = "carriedFromLocalStorage";
  var db = null, done = false, seq = 0;
  var values = { "progress": {}, "preferences": {}, "records": {} };
  var runs = {};      // records' keys that hold bytes (a level's best run) rather than a number
  var latest = {};    // "store/key": the last transaction that wrote the key
  var unsaved = {};   // "store/key": [store, key, value or null] whose transaction failed, tried again with the next
  var failures = {};  // store: why its last failed transaction failed, until the store saves again
  var inFlight = {};  // store: transactions started and not yet completed
  var waiting = null, opening = false;

  function describe(e) { return e ? (e.name ? e.name + ": " : "") + (e.message || String(e)) : "the browser gave no reason"; }
  function isInt32(v) { return typeof v === "number" && Math.floor(v) === v && v >= -2147483648 && v <= 2147483647; }

  // What the localStorage builds kept: decimal integers under "quorvel.<key>" (progress), and in the
  // last of them "quorvel.pref.<key>" and "quorvel.record.<key>" (no key of the game holds a dot).
  function oldStores() {
    var out = { "progress": {}, "preferences": {}, "records": {} };
    try {
      var ls = globalThis.localStorage;
      for (var i = 0; i < ls.length; i++) {
        var k = ls.key(i);
        if (k === null || k.indexOf(OLD_PREFIX) !== 0) continue;
        var rest = k.substring(OLD_PREFIX.length), name = "progress", dot = rest.indexOf(".");
        if (dot >= 0) {
          name = OLD_NAMES[rest.substring(0, dot)];
          rest = rest.substring(dot + 1);
        }
        var v = ls.getItem(k);
        if (!name || !rest || rest.indexOf(".") >= 0 || rest === "~probe") continue;
        if (v === null || !/^-?[0-9]{1,10}$/.test(v) || !isInt32(Number(v))) continue;
        out[name][rest] = Number(v);
      }
    } catch (e) {}
    return out;
  }

  // Shows `old` where the database holds nothing under the key.
  function showOld(old) {
    STORES.forEach(function (n) { for (var k in old[n]) if (!(k in values[n])) values[n][k] = old[n][k]; });
  }

  // Why this tab does not save while another does, in the page's language (the one chosen, now read).
  function locked() {
    var page = globalThis.quorvelPage;
    return page ? page.text("page.other_tab") : "page.other_tab";
  }

  function finish(state, why) {
    if (done) return;
    done = true;
    if (state === "memory") showOld(oldStores());  // what the old build kept is still worth showing
    if (globalThis.quorvelPage) quorvelPage.chosenLanguage(values["preferences"]["Language"]);
    if (state === "locked") why = locked();
    api.state = state;
    api.why = why || "";
    if (state === "saving") askToPersist();
    if (waiting) waiting();
  }

  // Data the browser may evict under pressure unless the page is granted persistence.
  function askToPersist() {
    var s = navigator["storage"];
    if (!s || !s["persist"]) { api.persisted = "unsupported"; return; }
    s["persist"]().then(function (granted) { api.persisted = granted ? "granted" : "refused"; },
                        function (e) { api.persisted = "refused: " + describe(e); });
  }

  // The first start after the localStorage build: its keys move over in one transaction with the
  // marker, so it runs once. The old keys stay where they are: nothing reads them again, and a player
  // sent back to an older copy of the page still finds them.
  function carryOver(old) {
    var tx, count = 0;
    try {
      tx = db.transaction(STORES.concat(META), "readwrite", { "durability": "strict" });
      STORES.forEach(function (n) {
        var s = tx.objectStore(n);
        for (var k in old[n]) if (!(k in values[n])) { s.put(old[n][k], k); count++; }
      });
      tx.objectStore(META).put(1, CARRIED);
    } catch (e) {
      return carryFailed(old, e);
    }
    tx.oncomplete = function () {
      showOld(old);
      api.carried = count;
      finish("saving");
    };
    tx.onabort = function () { carryFailed(old, tx.error); };
  }

  // Shown, not saved: the next start tries again, and the old keys are still there.
  function carryFailed(old, e) {
    showOld(old);
    finish("memory", "the progress kept in localStorage could not be moved into IndexedDB (" + describe(e) + ")");
  }

  function readAll(held) {
    var tx, carried = false;
    try {
      tx = db.transaction(STORES.concat(META), "readonly");
      STORES.forEach(function (name) {
        var req = tx.objectStore(name).openCursor();
        req.onsuccess = function () {
          var c = req.result;
          if (!c) return;
          if (typeof c.key === "string" && isInt32(c.value)) values[name][c.key] = c.value;
          else if (c.value instanceof Uint8Array) runs[c.key] = c.value;
          c["continue"]();
        };
      });
      var m = tx.objectStore(META).get(CARRIED);
      m.onsuccess = function () { carried = m.result === 1; };
    } catch (e) {
      return finish("memory", "the browser's IndexedDB could not be read (" + describe(e) + ")");
    }
    tx.oncomplete = function () {
      if (carried) return finish(held ? "saving" : "locked");
      var old = oldStores();
      if (held) return carryOver(old);
      showOld(old);
      finish("locked");
    };
    tx.onabort = function () { finish("memory", "the browser's IndexedDB could not be read (" + describe(tx.error) + ")"); };
  }

  function open(idb, held) {
    if (done || opening) return;
    opening = true;
    var req;
    try { req = idb.open(DB_NAME, DB_VERSION); } catch (e) { return finish("memory", "this page may not use IndexedDB (" + describe(e) + ")"); }
    req.onupgradeneeded = function () {
      var d = req.result;
      STORES.concat(META).forEach(function (n) { if (!d.objectStoreNames.contains(n)) d.createObjectStore(n); });
    };
    req.onerror = function () { finish("memory", "this page may not use IndexedDB (" + describe(req.error) + ")"); };
    req.onsuccess = function () {
      db = req.result;
      // A newer page on this site upgrades the database: this one lets go, and its next change is told.
      db.onversionchange = function () { db.close(); };
      if (done) return;
      readAll(held);
    };
  }

  function start() {
    var idb = null;
    try { idb = globalThis.indexedDB; } catch (e) { return finish("memory", "this page may not use IndexedDB (" + describe(e) + ")"); }
    if (!idb) return finish("memory", "this browser offers no IndexedDB");
    // A storage that never answers must not keep the game from starting.
    setTimeout(function () { finish("memory", "the browser's IndexedDB did not answer"); }, 8000);
    var locks = navigator["locks"];
    if (!locks || !locks["request"]) return open(idb, true);  // no way to tell another tab: this one saves
    // A reloaded page may ask before the browser has let go of the page it replaces: a few more tries
    // before another tab is taken to hold it.
    var tries = 0;
    var ask = function () {
      try {
        locks["request"](LOCK, { "ifAvailable": true }, function (lock) {
          if (!lock && ++tries < 4) { setTimeout(ask, 250); return undefined; }
          open(idb, !!lock);
          return lock ? new Promise(function () {}) : undefined;  // held for the page's life
        })["catch"](function () { open(idb, true); });
      } catch (e) {
        open(idb, true);
      }
    };
    ask();
  }

  function unsavedOf(name) {
    var out = [];
    for (var u in unsaved) if (unsaved[u][0] === name) out.push(u);
    return out;
  }

  // One transaction for the change `ops` of the object store `name`, carrying with it what the
  // browser failed to store there before and nothing has written since.
  function commit(name, ops) {
    var id = ++seq, all = [];
    unsavedOf(name).forEach(function (u) { all.push(unsaved[u]); delete unsaved[u]; });
    all = all.concat(ops);
    if (!all.length) return;
    all.forEach(function (op) { latest[name + "/" + op[1]] = id; });
    var failed = function (e) {
      failures[name] = describe(e);
      api.aborts++;
      all.forEach(function (op) { var k = name + "/" + op[1]; if (latest[k] === id) unsaved[k] = op; });
    };
    var tx;
    try {
      tx = db.transaction([name], "readwrite", { "durability": "strict" });
      var s = tx.objectStore(name);
      all.forEach(function (op) { if (op[2] === null) s["delete"](op[1]); else s.put(op[2], op[1]); });
      if (tx["commit"]) tx["commit"]();  // nothing more comes: no need to wait for the task's end
    } catch (e) {
      failed(e);
      return;
    }
    inFlight[name] = (inFlight[name] || 0) + 1;
    api.started++;
    tx.oncomplete = function () {
      inFlight[name]--;
      api.committed++;
      // Earlier transactions of the store are settled by now: with nothing of theirs left waiting, the
      // store is saving again.
      if (!unsavedOf(name).length) delete failures[name];
    };
    tx.onabort = function () { inFlight[name]--; failed(tx.error); };
  }

  // What failed is tried again when the page goes away (a phone may not bring it back).
  function flush() {
    if (db && api.state === "saving") STORES.forEach(function (name) { if (unsavedOf(name).length) commit(name, []); });
  }

  var api = {
    state: "opening",  // then "saving", "locked" (another tab saves) or "memory" (no IndexedDB)
    why: "",
    carried: -1,       // keys carried over from localStorage at this start
    persisted: "",
    started: 0,        // transactions started, completed and failed so far
    committed: 0,
    aborts: 0,         // transactions the browser failed so far
    lastWrite: 0,      // when the game last handed over a change, and its lines (for the tests)
    lastLines: "",
    writeOf: {},       // the same for each store: a finished level writes progress, then records
    linesOf: {},
    // The stored pairs of `name` as "key value" lines.
    entries: function (name) {
      var v = values[name] || {}, out = [];
      for (var k in v) out.push(k + " " + v[k]);
      return out.join("\n");
    },
    // Lines "=key value" (store) and "-key" (forget) for `name`, as one transaction.
    put: function (name, text) {
      api.lastWrite = api.writeOf[name] = Date.now();
      api.lastLines = api.linesOf[name] = text;
      var ops = [];
      text.split("\n").forEach(function (line) {
        if (line.charAt(0) === "=") {
          var sp = line.indexOf(" ");
          ops.push([name, line.substring(1, sp), Number(line.substring(sp + 1))]);
        } else if (line.charAt(0) === "-") {
          ops.push([name, line.substring(1), null]);
        }
      });
      commit(name, ops);
    },
    // The bytes under a records key (null when none), and keeping them: stored as the numbers are, in
    // this session only when this tab does not save.
    run: function (key) { return runs[key] || null; },
    putRun: function (key, bytes) {
      runs[key] = bytes;
      if (db && api.state === "saving") commit("records", [["records", key, bytes]]);
    },
    // Tries again what the browser failed to store in `name`.
    retry: function (name) { if (db && unsavedOf(name).length) commit(name, []); },
    // Why the browser failed a change of `name` that is not stored since ("" when it is saving).
    failure: function (name) { return failures[name] || ""; },
    // Changes of `name` (of every store when none is named) not known to be on disk yet.
    pending: function (name) {
      var n = 0;
      STORES.forEach(function (s) { if (!name || s === name) n += (inFlight[s] || 0) + unsavedOf(s).length; });
      return n;
    },
    // Calls `f` once the store is read (at once when it is).
    whenReady: function (f) { if (done) f(); else waiting = f; },
  };
  globalThis.quorvelStore = api;
  document.addEventListener("visibilitychange", function () { if (document.visibilityState === "hidden") flush(); });
  window.addEventListener("pagehide", flush);
  start();

  // main() reads the store: it waits for it.
  Module["preRun"] = [].concat(Module["preRun"] || [], [function () {
    if (done) return;
    addRunDependency("quorvel-store");
    api.whenReady(function () { removeRunDependency("quorvel-store"); });
  }]);
})();
