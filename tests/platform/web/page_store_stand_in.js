// The page's store (page_store.js) for the store's tests under node, which has no IndexedDB: the
// calls the game's side makes, every transaction recorded with what it carried, and a switch that makes
// the browser fail the next one (as a full quota does, after the write has returned). A failed
// transaction's lines go again with the store's next one, and the store fails until one completes.
(function () {
  var s = {
    state: "saving", why: "",
    stored: { progress: {}, preferences: {}, records: {} },
    transactions: [],  // [name, lines] in order
    failNext: "",
    failures: {},
    unsaved: {},       // name: lines of failed transactions
    aborts: 0,
    entries: function (name) {
      var v = s.stored[name] || {}, out = [];
      for (var k in v) out.push(k + " " + v[k]);
      return out.join("\n");
    },
    put: function (name, lines) {
      var all = (s.unsaved[name] || "") + lines;
      delete s.unsaved[name];
      s.transactions.push([name, all]);
      if (s.failNext) { s.failures[name] = s.failNext; s.failNext = ""; s.unsaved[name] = all; s.aborts++; return; }
      delete s.failures[name];
      all.split("\n").forEach(function (l) {
        if (l[0] === "=") { var sp = l.indexOf(" "); s.stored[name][l.substring(1, sp)] = Number(l.substring(sp + 1)); }
        else if (l[0] === "-") delete s.stored[name][l.substring(1)];
      });
    },
    retry: function (name) { if (s.unsaved[name]) s.put(name, ""); },
    failure: function (name) { return s.failures[name] || ""; },
    pending: function (name) { return s.unsaved[name] ? 1 : 0; },
  };
  globalThis.quorvelStore = s;
})();
