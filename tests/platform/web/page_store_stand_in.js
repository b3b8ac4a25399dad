// The page's store (page_store.js) for the store's tests under node, which has no IndexedDB: the
// calls the game's side makes, every transaction recorded, and a switch that makes the browser fail
// the next one (as a full quota does, after the write has returned).
(function () {
  var s = {
    state: "saving", why: "",
    stored: { progress: {}, preferences: {} },
    transactions: [],  // [name, lines] in order
    failNext: "",
    failed: "",
    entries: function (name) {
      var v = s.stored[name] || {}, out = [];
      for (var k in v) out.push(k + " " + v[k]);
      return out.join("\n");
    },
    put: function (name, lines) {
      s.transactions.push([name, lines]);
      if (s.failNext) { s.failed = s.failNext; s.failNext = ""; return; }
      lines.split("\n").forEach(function (l) {
        if (l[0] === "=") { var sp = l.indexOf(" "); s.stored[name][l.substring(1, sp)] = Number(l.substring(sp + 1)); }
        else if (l[0] === "-") delete s.stored[name][l.substring(1)];
      });
    },
    failure: function () { var f = s.failed; s.failed = ""; return f; },
  };
  globalThis.quorvelStore = s;
})();
