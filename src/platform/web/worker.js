// The page's offline copy: one cache per build, filled whole before it serves, so a page never gets files
// of two builds. A new build (a new worker) is fetched in the background and waits until no page of the
// old one is open; the next visit starts on it and the old cache goes.
const VERSION = "@VERSION@";
const FILES = [@FILES@];
const CACHE = "quorvel-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Straight from the server: a copy the browser kept from an older build must not slip in.
    try {
      await cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })));
    } catch (e) {
      await caches.delete(CACHE);  // half a build is no build
      console.warn("offline copy: build " + VERSION + " not cached: " + e);
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("quorvel-") && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A page address is one of the game's own pages (the privacy policy) when it names one, and the
    // game's page itself otherwise.
    let hit = await cache.match(request, { ignoreSearch: true });
    if (!hit && request.mode === "navigate") hit = await cache.match("index.html");
    return hit || fetch(request);
  })());
});
