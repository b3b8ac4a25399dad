// The page as an installed game: manifest, icons and worker meet the install criteria, a repeat visit
// comes from the offline copy, and an offline reload starts and plays level 1. Prints the page's weight
// and how soon it draws.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchProfile, serve, phone, hands, watchErrors, webDir } from "./helpers.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageFiles = ["index.html", "quorvel.js", "quorvel.wasm", "quorvel.data", "sw.js", "manifest.webmanifest",
  "icon-192.png", "icon-512.png", "icon-maskable-512.png"];
let tmp;

before(async () => { tmp = await mkdtemp(path.join(os.tmpdir(), "quorvel-web-")); });
after(async () => { await rm(tmp, { recursive: true, force: true }); });

const controlled = (page) => page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000, polling: 100 });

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
    console.log(`first visit: first frame ${(await page.evaluate(() => window.quorvel.firstFrameMs)).toFixed(0)} ms after navigation`);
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
    console.log(`repeat visit: first frame ${(await page.evaluate(() => window.quorvel.firstFrameMs)).toFixed(0)} ms after navigation, ` +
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
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await site.close();
  }
});
