// localStorage for the store's tests under node, which has none: the Storage calls the store makes,
// plus switches for the browser's refusals (a full quota, storage blocked for the page).
(function () {
  var items = new Map();
  var storage = {
    getItem: function (k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem: function (k, v) {
      if (globalThis.storageFull) { var e = new Error("quota exceeded"); e.name = "QuotaExceededError"; throw e; }
      items.set(String(k), String(v));
    },
    removeItem: function (k) { items.delete(String(k)); },
    clear: function () { items.clear(); },
    key: function (i) { return Array.from(items.keys())[i] ?? null; },
    get length() { return items.size; },
  };
  Object.defineProperty(globalThis, "localStorage", {
    configurable: true,
    get: function () {
      if (globalThis.storageBlocked) { var e = new Error("access denied"); e.name = "SecurityError"; throw e; }
      return storage;
    },
  });
})();
