// Runs as links, linked ahead of the game's script: "#run=1." and the run's file, raw deflate (the
// browser's own CompressionStream), in URL-safe base64 without padding (docs/replays.md). A page opened
// with such a link unpacks it before main() runs (shared_run.cpp takes it); a link of another kind is
// left alone.
(function () {
  var MARK = "#run=", VERSION = "1.";
  var DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  var opened = null;  // { run: Uint8Array } or { fault: text }, from the address the page opened with
  var made = null;    // the last link made: { link } or { fault }, until the game takes it

  function toBase64url(bytes) {
    var out = "";
    for (var i = 0; i < bytes.length; i += 3) {
      var n = Math.min(3, bytes.length - i), v = 0;
      for (var k = 0; k < 3; k++) v = v * 256 + (k < n ? bytes[i + k] : 0);
      for (var d = 0; d <= n; d++) out += DIGITS[Math.floor(v / Math.pow(64, 3 - d)) % 64];
    }
    return out;
  }
  function fromBase64url(text) {
    if (text.length % 4 === 1) throw new Error("the link's run is cut short");
    var out = new Uint8Array(Math.floor(text.length * 3 / 4)), v = 0, bits = 0, at = 0;
    for (var i = 0; i < text.length; i++) {
      var d = DIGITS.indexOf(text[i]);
      if (d < 0) throw new Error("the link's run is not URL-safe base64");
      v = (v << 6 | d) & 0xffffff;
      bits += 6;
      if (bits >= 8) { bits -= 8; out[at++] = (v >> bits) & 0xff; }
    }
    return out;
  }
  function through(bytes, stream) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }
  function describe(e) { return e && e.message ? e.message : String(e); }

  var api = {
    last: "",
    // Packs a run's file into a link to this page; the game asks for it with take().
    share: function (run) {
      if (typeof CompressionStream !== "function") { made = { "fault": "this browser cannot pack a link" }; return; }
      through(run, new CompressionStream("deflate-raw")).then(function (packed) {
        var link = location.href.split("#")[0] + MARK + VERSION + toBase64url(packed);
        api.last = link;
        made = { "link": link };
      }, function (e) { made = { "fault": describe(e) }; });
    },
    take: function () { var m = made; made = null; return m; },
    // The run the page was opened with (once), or null.
    opened: function () { var o = opened; opened = null; return o; },
  };
  globalThis.quorvelShare = api;

  // A run's link pasted over the open page changes only the fragment: the page starts again to play it.
  window.addEventListener("hashchange", function () { if (location.hash.indexOf(MARK) === 0) location.reload(); });
  var hash = location.hash || "";
  if (hash.indexOf(MARK) !== 0) return;
  // Reloading the page, or going home from the replay, starts the game as ever.
  try { history.replaceState(null, "", location.pathname + location.search); } catch (e) {}
  var ready = (function () {
    var body = hash.slice(MARK.length);
    if (body.indexOf(VERSION) !== 0) return Promise.resolve({ "fault": "a run link of another version than this page plays" });
    if (typeof DecompressionStream !== "function") return Promise.resolve({ "fault": "this browser cannot unpack a link" });
    try {
      return through(fromBase64url(body.slice(VERSION.length)), new DecompressionStream("deflate-raw"))
        .then(function (run) { return { "run": run }; }, function (e) { return { "fault": "the link's run is damaged: " + describe(e) }; });
    } catch (e) {
      return Promise.resolve({ "fault": describe(e) });
    }
  })();
  Module["preRun"] = [].concat(Module["preRun"] || [], [function () {
    addRunDependency("quorvel-shared-run");
    ready.then(function (o) { opened = o; removeRunDependency("quorvel-shared-run"); });
  }]);
})();
