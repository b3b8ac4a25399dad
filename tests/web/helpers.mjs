// What the browser tests share: the built page served on 127.0.0.1, chromium, and a player's hands on a
// page (taps or mouse clicks on the game's controls, found through the page's probe).
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFile, mkdir, access } from "node:fs/promises";
import { constants } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = process.env.QUORVEL_WEB_DIR || path.resolve(here, "../../build/web");
// Screenshots for people to look at, beside the build (build/web-shots).
export const shotDir = path.join(path.dirname(webDir), "web-shots");
const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};

export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const desktop = { viewport: { width: 1280, height: 720 } };

async function findOnPath(names) {
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const n of names) {
      const p = path.join(dir, n);
      try { await access(p, constants.X_OK); return p; } catch {}
    }
  return null;
}

export async function chromiumPath() {
  const exe = await findOnPath(["chromium", "chromium-browser"]);
  assert.ok(exe, "chromium is not on PATH (scripts/web --test installs it)");
  await access(path.join(webDir, "quorvel.wasm")).catch(() => assert.fail(`no build in ${webDir}: run scripts/web`));
  await mkdir(shotDir, { recursive: true });
  return exe;
}

// A phone's rule for sound, always: none before the player's first gesture (headless chromium's own
// choice varies).
export const args = ["--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];

export async function launchBrowser() {
  return chromium.launch({ executablePath: await chromiumPath(), args });
}

/// A browser profile of its own, kept on disk: what a phone's browser remembers between visits
/// (the offline copy, the install state).
export async function launchProfile(dir, options) {
  return chromium.launchPersistentContext(dir, { executablePath: await chromiumPath(), args, ...options });
}

/// The page's files on a free port of 127.0.0.1, with the types a browser insists on (wasm streaming,
/// the manifest). `folder.dir` may be changed while it runs: a new build put on the server.
export async function serve(folder) {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = path.join(folder.dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder.dir)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream", "cache-control": "no-cache" });
      res.end(body);
    } catch { res.writeHead(404).end(); }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  let closed = false;
  const close = () => {
    if (closed) return Promise.resolve();
    closed = true;
    server.closeAllConnections();  // the browser keeps its connections open
    return new Promise((r) => server.close(() => r()));
  };
  return { server, url: `http://127.0.0.1:${server.address().port}/`, close };
}

/// Faults the page reports: uncaught errors and the engine's logged faults.
export function watchErrors(page, into) {
  page.on("pageerror", (e) => into.push(String(e)));
  page.on("console", (m) => { if (m.text().startsWith("fault:")) into.push(m.text()); });
  return into;
}

export const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

/// A player's hands on `page`: taps where `touch`, mouse clicks otherwise.
export function hands(page, { touch }) {
  const t = {
    page,
    async running() {
      await page.waitForFunction(() => window.quorvel && document.body.dataset.game === "running", null, { timeout: 60000, polling: 100 });
    },
    async scene(name) {
      await page.waitForFunction((n) => window.quorvel && document.body.dataset.game === "running" && window.quorvel.scene() === n,
        name, { timeout: 60000, polling: 100 });
    },
    async control(name, timeout = 20000) {
      await page.waitForFunction((n) => !!window.quorvel.rect(n), name, { timeout, polling: 100 });
      return page.evaluate((n) => window.quorvel.rect(n), name);
    },
    async gone(name) {
      await page.waitForFunction((n) => !window.quorvel.rect(n), name, { timeout: 20000, polling: 100 });
    },
    async value(cls, field) { return page.evaluate(([c, f]) => window.quorvel.value(c, f), [cls, field]); },
    async until(cls, field, test, timeout = 20000) {
      await page.waitForFunction(([c, f, src]) => new Function("v", "return " + src)(window.quorvel.value(c, f)),
        [cls, field, test], { timeout, polling: 100 });
    },
    /// Waits until the game has drawn `n` more frames (animations settle by frames, not by the clock).
    async frames(n) {
      const start = await page.evaluate(() => window.quorvel.frames());
      await page.waitForFunction(([s, k]) => window.quorvel.frames() >= s + k, [start, n], { timeout: 30000, polling: 50 });
    },
    /// A tap (or click) on the control's centre.
    async press(name) {
      const r = await t.control(name);
      const c = centre(r);
      if (touch) await page.touchscreen.tap(c.x, c.y);
      else await page.mouse.click(c.x, c.y);
    },
    /// Closes the interstitial the game shows at this moment (the simulated network fills every request).
    async closeAd() {
      await t.press("ad:close");
      await t.gone("ad:close");
    },
    /// Full throttle: the slider dragged from its middle to its top end, by a finger or the mouse.
    async fullThrottle() {
      const r = await t.control("Throttle");
      const from = centre(r), to = { x: from.x, y: r.y + 2 };
      if (touch) {
        const f = await fingers(page);
        await f.down(1, from);
        for (let i = 1; i <= 8; i++) await f.move(1, { x: from.x, y: from.y + (to.y - from.y) * i / 8 });
        await f.up(1);
        await f.close();
      } else {
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        await page.mouse.move(to.x, to.y, { steps: 8 });
        await page.mouse.up();
      }
      await t.until("Locomotive", "throttle", "Number(v) > 0.9");
    },
    async shot(file) { return shot(page, file); },
  };
  return t;
}

/// Fingers on the touch screen through chromium's own touch events, any number at once.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  const send = (type) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: [...down].map(([id, p]) => ({ id, x: p.x, y: p.y })),
  });
  return {
    async down(id, p) { down.set(id, p); await send("touchStart"); },
    async move(id, p) { down.set(id, p); await send("touchMove"); },
    async up(id) {
      // Chromium's touchEnd lifts the fingers it lists; the others stay down.
      const p = down.get(id);
      down.delete(id);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ id, x: p.x, y: p.y }] });
    },
    async close() { await cdp.detach(); },
  };
}

/// Saves what the page shows to build/web-shots/`file` and measures it: a blank or one-colour frame has
/// a handful of colours, a drawn screen with labels has many.
export async function shot(page, file) {
  const png = await page.screenshot({ path: path.join(shotDir, file) });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      sum += d[i] + d[i + 1] + d[i + 2];
    }
    return { colours: colours.size, mean: sum / (3 * d.length / (4 * 7)) };
  }, png.toString("base64"));
  return { png, ...stats };
}

export async function readBuild(file, dir = webDir) { return readFile(path.join(dir, file)); }

/// What the page's IndexedDB holds, read through a connection of the test's own:
/// { progress: {key: value}, preferences: {...}, records: {...}, meta: {...} } (empty objects before the first start).
export async function storedValues(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open("quorvel");
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result, out = { progress: {}, preferences: {}, records: {}, meta: {} };
      const names = [...db.objectStoreNames];
      if (!names.length) { db.close(); resolve(out); return; }
      const tx = db.transaction(names, "readonly");
      for (const n of names) {
        const c = tx.objectStore(n).openCursor();
        c.onsuccess = () => { const cur = c.result; if (cur) { out[n][cur.key] = cur.value; cur.continue(); } };
      }
      tx.oncomplete = () => { db.close(); resolve(out); };
      tx.onerror = () => reject(tx.error);
    };
  }));
}

/// Waits until every transaction the page's store started has completed.
export async function storeSettled(page) {
  await page.waitForFunction(() => window.quorvelStore && window.quorvelStore.pending() === 0, null, { timeout: 10000, polling: 20 });
}

// The mouse drags a slider of the driving panel from its middle to its top end.
async function sliderToTop(page, t, name) {
  const r = await t.control(name);
  const from = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x, r.y + 2, { steps: 8 });
  await page.mouse.up();
}

/// Level 1 from the menu to its finish, as a player drives it: engine on, full throttle at the top
/// speed, and at the station's stop hint the engine button (off and on again) ends the slowed time.
export async function driveLevelOne(page, t) {
  await t.press("PlayButton");
  await t.press("SelectButton");
  await t.press("Level1");
  await t.closeAd();
  await t.scene("GamePlay");
  await t.until("Locomotive", "speed", "v !== ''");
  await t.press("EngineButton");
  await t.until("Locomotive", "engineOn", "v === 'true'");
  await sliderToTop(page, t, "MaxSpeed");
  await t.fullThrottle();
  await page.waitForFunction(() => window.quorvel.timeScale() < 0.9, null, { timeout: 300000, polling: 50 });
  await t.press("EngineButton");
  await t.until("Locomotive", "engineOn", "v === 'false'");
  await t.press("EngineButton");
  await t.until("Locomotive", "engineOn", "v === 'true'");
}
