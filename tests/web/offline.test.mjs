// The page as an installed game: manifest, icons and worker meet the install criteria, a repeat visit
// comes from the offline copy, an offline reload starts and plays level 1 (and the game's own pages open),
// and a new build on the server replaces the cached one whole on the next visit. Prints the page's weight
// and how soon it draws.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { appendFile, cp, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { launchProfile, serve, phone, hands, watchErrors, webDir } from "./helpers.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageFiles = ["index.html", "quorvel.js", "quorvel.wasm", "quorvel.data", "sw.js", "manifest.webmanifest",
  "icon-192.png", "icon-512.png", "icon-maskable-512.png"];

before(async () => { tmp = await mkdtemp(path.join(os.tmpdir(), "quorvel-web-")); });
after(async () => { await rm(tmp, { recursive: true, force: true }); });

// What the offline copy holds beyond the game's download: the pages the game links to.
const ownPages = ["privacy.html"];
let tmp;
const controlled = (page) => page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000, polling: 100 });
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("quorvel-")));
// Where a start-up's time went, as the page recorded it (ms since the navigation began).
const startup = async (page) => {
  const s = await page.evaluate(() => window.quorvel.startup());
  return `first frame ${s.firstFrame} ms after navigation (script loaded at ${s.js}, wasm ${s.wasm}, data ${s.data}; ` +
    `runtime ready ${s.runtime}, main ${s.main}, graphics context ${s.context}, game and first scene made ${s.game}, ` +
    `UI painter ${s.renderer}, first frame drawn ${s.drawn})`;
};
// A promise that fails with `what` when it has not settled after `ms`.
const within = (ms, promise, what) => {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(what)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
};
const versionOf = async (dir) => /const VERSION = "([0-9a-f]+)"/.exec(await readFile(path.join(dir, "sw.js"), "utf8"))[1];

test("installable, a repeat visit from the offline copy, and level 1 played with no connection", async () => {
  const weights = await Promise.all(pageFiles.map(async (f) => [f, gzipSync(await readFile(path.join(webDir, f)), { level: 9 }).length]));
  const total = weights.reduce((s, [, n]) => s + n, 0);
  console.log(`weight: ${weights.map(([f, n]) => `${f} ${(n / 1024).toFixed(1)}`).join(", ")} KB gzip; ` +
    `all ${(total / 1024).toFixed(1)} KB gzip (target 450)`);

  const site = await serve({ dir: webDir });
  const context = await launchProfile(path.join(tmp, "profile-a"), phone);
  const page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: true });
  try {
    await page.goto(site.url);
    await t.running();
    console.log(`first visit: ${await startup(page)}`);
    await controlled(page);

    // The manifest as chromium reads it, and what it says about installing.
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], "the manifest has errors");
    const m = JSON.parse(manifest.data);
    assert.equal(m.display, "fullscreen");
    assert.equal(m.orientation, "landscape");
    assert.ok(m.theme_color && m.name === "Quorvel");
    const installability = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installability.installabilityErrors, [], "chromium would not offer to install the page");
    // Each icon is a PNG of the size the manifest gives.
    for (const icon of m.icons) {
      const png = await readFile(path.join(webDir, icon.src));
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    await cdp.detach();

    // A repeat visit: every file of the game comes from the offline copy.
    const fromNetwork = [];
    page.on("response", (r) => { if (!r.fromServiceWorker()) fromNetwork.push(new URL(r.url()).pathname); });
    await page.reload();
    await t.running();
    console.log(`repeat visit: ${await startup(page)}, ` +
      `${fromNetwork.length ? "network: " + fromNetwork.join(" ") : "every file from the offline copy"} (target 300 ms)`);
    assert.deepEqual(fromNetwork.filter((p) => /quorvel\.(js|wasm|data)$|\/$|index\.html$/.test(p)), [], "the repeat visit went to the network");

    // No connection at all: the game starts from the copy and level 1 drives.
    await context.setOffline(true);
    await site.close();
    await page.reload();
    await t.scene("MainMenu");
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    await t.press("PlayButton");
    await t.press("SelectButton");
    await t.press("Level1");
    await t.scene("GamePlay");  // no connection, no interstitial
    await t.press("EngineButton");
    await t.until("Locomotive", "engineOn", "v === 'true'");
    await t.fullThrottle();
    await t.until("Locomotive", "speed", "Number(v) > 5");
    await t.shot("phone-offline-driving.png");

    // The game's own pages come from the copy too.
    await page.goto(site.url + "privacy.html");
    assert.match(await page.title(), /privacy/i);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await site.close();
  }
});

test("a second build's files replace the first's whole on the next visit, never a mix", async () => {
  // Two builds side by side: the real one, and the same with a changed script and page (as a rebuild makes).
  const first = path.join(tmp, "build-1"), second = path.join(tmp, "build-2");
  await mkdir(first);
  for (const f of [...pageFiles, ...ownPages]) await cp(path.join(webDir, f), path.join(first, f));
  await cp(first, second, { recursive: true });
  await appendFile(path.join(second, "quorvel.js"), "\n// second build\n");
  await writeFile(path.join(second, "index.html"), (await readFile(path.join(second, "index.html"), "utf8")).replace("<title>", "<!-- second build --><title>"));
  await promisify(execFile)("cmake", [`-DWEB_DIR=${second}`, `-DTEMPLATE=${path.resolve(here, "../../src/platform/web/worker.js")}`,
    "-P", path.resolve(here, "../../src/platform/web/stamp_worker.cmake")]);
  const [v1, v2] = [await versionOf(first), await versionOf(second)];
  assert.notEqual(v1, v2, "the worker's version does not follow the files");

  const folder = { dir: first };
  const site = await serve(folder);
  const context = await launchProfile(path.join(tmp, "profile-b"), phone);
  let page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page, []);
  let t = hands(page, { touch: true });
  const servedScript = () => page.evaluate(async () => (await (await fetch("quorvel.js")).text()).includes("// second build"));
  const pageIsSecond = () => page.evaluate(() => document.documentElement.innerHTML.includes("second build"));
  try {
    await page.goto(site.url);
    await t.running();
    await controlled(page);
    assert.deepEqual(await cacheNames(page), [`quorvel-${v1}`]);

    // The second build goes up. The next visit still runs the first one whole (page and script alike),
    // while the second is fetched into a cache of its own in the background.
    folder.dir = second;
    let script = null;
    const onResponse = (r) => { if (new URL(r.url()).pathname === "/quorvel.js") script = r; };
    page.on("response", onResponse);
    await page.reload();
    await t.running();
    page.off("response", onResponse);
    assert.equal(await pageIsSecond(), false);
    assert.ok(script, "no script was loaded");
    assert.equal((await script.text()).includes("// second build"), false, "the first build's page got the second build's script");
    // The new worker installs beside the old one and waits: followed by its own state changes, after one
    // look for it asked of the browser (the page asks too; the browser runs one look at a time). Headless
    // chromium takes about a minute from the first build's worker to its first look for a newer one.
    const waiting = await within(150000, page.evaluate(() => new Promise((resolve) => {
      navigator.serviceWorker.getRegistration().then(async (r) => {
        const done = () => { if (r.waiting) resolve("waiting"); };
        const watch = (w) => w && w.addEventListener("statechange", () => {
          done();
          if (w.state === "redundant" && !r.waiting && !r.installing) resolve("the new build did not install");
        });
        r.addEventListener("updatefound", () => watch(r.installing));
        watch(r.installing);
        done();
        if (!r.waiting && !r.installing) await r.update().catch((e) => resolve("no look for a new build: " + e));
        done();
      });
    })), "no new build was found waiting");
    assert.equal(waiting, "waiting");
    assert.equal(await servedScript(), false, "the open page of the first build is served the second build's files");

    // The player leaves and comes back. The waiting build takes over once the last page of the old one is
    // gone (the browser's own step), followed through the browser's developer protocol from a blank page:
    // watched from before the old page closes, so the waiting worker is seen both waiting and taking over.
    const blank = await context.newPage();
    const cdp = await context.newCDPSession(blank);
    const waitingIds = new Set();
    let tookOver;
    const activated = new Promise((resolve) => { tookOver = resolve; });
    cdp.on("ServiceWorker.workerVersionUpdated", (e) => {
      for (const v of e.versions) {
        if (v.status === "installed") waitingIds.add(v.versionId);
        if (v.status === "activated" && waitingIds.has(v.versionId)) tookOver();
      }
    });
    await cdp.send("ServiceWorker.enable");
    await page.close();
    await within(60000, activated, "the waiting build did not take over once the old page was closed");
    await cdp.detach();
    page = blank;
    watchErrors(page, errors);
    t = hands(page, { touch: true });
    await page.goto(site.url);
    await t.scene("MainMenu");
    assert.equal(await pageIsSecond(), true);
    assert.equal(await servedScript(), true);
    assert.deepEqual(await cacheNames(page), [`quorvel-${v2}`]);
    const cached = await page.evaluate(async (files) => {
      const cache = await caches.open((await caches.keys())[0]);
      const out = {};
      for (const f of files) {
        const r = await cache.match(f);
        out[f] = r ? Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", await r.arrayBuffer()))).map((b) => b.toString(16).padStart(2, "0")).join("") : null;
      }
      return out;
    }, [...pageFiles.filter((f) => f !== "sw.js"), ...ownPages]);
    for (const [f, sum] of Object.entries(cached))
      assert.equal(sum, createHash("sha256").update(await readFile(path.join(second, f))).digest("hex"), `${f} in the cache is not the second build's`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await site.close();
  }
});
