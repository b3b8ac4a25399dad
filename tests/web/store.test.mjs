// The page's progress store as a player meets it: a change saved a moment before the whole browser is
// killed is there at the next start, progress of the localStorage build is carried over once, a second
// tab plays on the stored progress without saving and is told, and a page that may not use IndexedDB
// plays on memory and says so.
// Needs a built build/web (scripts/web --test builds it) and chromium on PATH.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { args, chromiumPath, desktop, driveLevelOne, hands, launchBrowser, serve, storedValues, storeSettled, watchErrors, webDir } from "./helpers.mjs";

let site;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

before(async () => { site = await serve({ dir: webDir }); });
after(async () => { await site?.close(); });

// A small window: the software renderer draws the driven level at a few frames a second, and the
// game's clock goes no faster than its frames.
const small = { width: 640, height: 360 };

// Chromium started by hand on a profile folder of its own, in a process group of its own, so that the
// whole browser (its storage process too) can be killed at once, as a phone's system does.
async function startChromium(profile) {
  const proc = spawn(await chromiumPath(), [
    "--headless", `--user-data-dir=${profile}`, "--remote-debugging-port=0", "--no-first-run",
    "--no-default-browser-check", "--no-sandbox", "--window-size=640,360", ...args, "about:blank",
  ], { detached: true, stdio: ["ignore", "ignore", "pipe"] });
  const exited = new Promise((r) => proc.once("exit", r));
  const ws = await new Promise((resolve, reject) => {
    let err = "";
    const timer = setTimeout(() => reject(new Error(`chromium gave no DevTools address: ${err}`)), 30000);
    proc.stderr.on("data", (d) => {
      err += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.once("exit", (code) => { clearTimeout(timer); reject(new Error(`chromium exited (${code}): ${err}`)); });
  });
  const browser = await chromium.connectOverCDP(ws);
  return {
    browser,
    async page() {
      const p = await browser.contexts()[0].newPage();
      await p.setViewportSize(small);
      return p;
    },
    async kill() {
      process.kill(-proc.pid, "SIGKILL");
      await exited;
      await browser.close().catch(() => {});
    },
  };
}

// Waits until the game hands the store a change with `line` ("=key value") and kills the browser 150 to
// 1,000 ms after it (the page's clock is this machine's).
async function killAfterWrite(b, page, line, timeout = 10000) {
  // Each store's last change: the line may be followed at once by another store's (a finished level's
  // best goes to the records right after its coins).
  const holding = (l) => Object.keys(window.quorvelStore.linesOf).find((n) => window.quorvelStore.linesOf[n].split("\n").includes(l));
  await page.waitForFunction(holding, line, { timeout, polling: 10 });
  const wrote = await page.evaluate((l) => {
    const s = window.quorvelStore;
    return s.writeOf[Object.keys(s.linesOf).find((n) => s.linesOf[n].split("\n").includes(l))];
  }, line);
  const delay = 150 + Math.floor(Math.random() * 851);
  await sleep(Math.max(0, wrote + delay - Date.now()));
  await b.kill();
  return delay;
}

test("a setting, a finished level and a purchase saved just before the whole browser is killed are kept, every time", { timeout: 3600000 }, async () => {
  const profile = await mkdtemp(path.join(tmpdir(), "quorvel-kill-"));
  const kills = [];
  try {
    // Each round: start, check what the round before saved, save one change, kill. Rounds take turns:
    // a setting (sound), a finished level (its coins and the level opened, one operation) and a
    // purchase (coins and the train, one operation).
    let expect = null;
    // QUORVEL_KILLS_EACH=2 for a quick look; the test command kills twelve times each.
    const kinds = ["sound", "level", "purchase"], each = Number(process.env.QUORVEL_KILLS_EACH ?? 12);
    const rounds = kinds.length * each;
    for (let round = 0; round <= rounds; round++) {
      const b = await startChromium(profile);
      const page = await b.page();
      const errors = watchErrors(page, []);
      const t = hands(page, { touch: false });
      await page.goto(site.url);
      await t.scene("MainMenu");
      await storeSettled(page);
      const stored = (await storedValues(page)).progress;
      assert.equal(await page.evaluate(() => window.quorvelStore.state), "saving");
      if (expect?.kind === "sound") {
        assert.equal(stored.Sound, expect.sound, `round ${round}: the sound setting saved ${expect.delay} ms before the kill was lost`);
        await t.press("SettingsButton");
        await t.control(expect.sound === 0 ? "SoundButton" : "MuteButton");  // the game shows it too
        await t.press("CloseButton");
        await t.gone("CloseButton");
      } else if (expect?.kind === "level") {
        assert.equal(stored.coin_collect, expect.coins, `round ${round}: the level's coins saved ${expect.delay} ms before the kill were lost`);
        assert.ok(stored.LevelPlayed >= 1, `round ${round}: the level finished ${expect.delay} ms before the kill was lost with its coins kept`);
      } else if (expect?.kind === "purchase") {
        assert.equal(stored.Player2, 1, `round ${round}: the train bought ${expect.delay} ms before the kill was lost`);
        assert.equal(stored.coin_collect, 0, `round ${round}: the coins spent ${expect.delay} ms before the kill came back`);
        await t.press("PlayButton");
        await t.press("NextBtn");
        await t.control("SelectButton");  // owned: no price to pay
        await t.press("BackButton");
        await t.control("PlayButton");
      }
      if (round === rounds) { await b.kill(); break; }

      const kind = kinds[round % kinds.length];
      if (kind === "sound") {
        const soundOn = stored.Sound !== 0;
        await t.press("SettingsButton");
        await t.control(soundOn ? "MuteButton" : "SoundButton");
        await t.press(soundOn ? "MuteButton" : "SoundButton");
        expect = { kind, sound: soundOn ? 0 : 1 };
        expect.delay = await killAfterWrite(b, page, `=Sound ${expect.sound}`);
      } else if (kind === "level") {
        expect = { kind, coins: (stored.coin_collect ?? 0) + 300 };
        await driveLevelOne(page, t);
        expect.delay = await killAfterWrite(b, page, `=coin_collect ${expect.coins}`, 300000);
      } else {
        // Coins for the second train and the train not yet owned, put in the store by hand; the page
        // starts again on them.
        await page.evaluate(() => new Promise((resolve, reject) => {
          const req = indexedDB.open("quorvel");
          req.onsuccess = () => {
            const tx = req.result.transaction("progress", "readwrite");
            tx.objectStore("progress").put(2000, "coin_collect");
            tx.objectStore("progress").delete("Player2");
            tx.oncomplete = () => { req.result.close(); resolve(); };
            tx.onabort = () => reject(tx.error);
          };
          req.onerror = () => reject(req.error);
        }));
        await page.reload();
        await t.scene("MainMenu");
        assert.equal(await page.evaluate(() => window.quorvelStore.state), "saving", "a reloaded page took itself for a second tab");
        await t.press("PlayButton");
        await t.press("NextBtn");
        await t.control("PurchaseButton");
        await t.press("PurchaseButton");
        expect = { kind };
        expect.delay = await killAfterWrite(b, page, "=Player2 1");
      }
      assert.deepEqual(errors, []);
      kills.push(expect);
    }
    const summary = kinds.map((k) => {
      const ks = kills.filter((x) => x.kind === k);
      return `${k}: ${ks.length} of ${ks.length} kept (${ks.map((x) => x.delay).join(", ")} ms after the save)`;
    });
    for (const k of kinds) assert.ok(kills.filter((x) => x.kind === k).length >= each);
    console.log(`store: ${kills.length} kills, each change kept; ${summary.join("; ")}`);
  } finally {
    await rm(profile, { recursive: true, force: true });
  }
});

test("a player of the localStorage build finds all progress, carried over once; a second tab is told and saves nothing", async () => {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(desktop);
    const page = await context.newPage();
    const errors = watchErrors(page, []);
    const t = hands(page, { touch: false });
    // What that build left: decimal text under "quorvel.<key>", and keys of others.
    await page.goto(site.url + "privacy.html");
    await page.evaluate(() => {
      const old = { coin_collect: "900", LevelPlayed: "3", Player1: "1", Player2: "1", Sound: "0", Vibration: "0", garbage: "x",
                    "record.BestLevel": "7", "other.Thing": "1" };
      for (const [k, v] of Object.entries(old)) localStorage.setItem("quorvel." + k, v);
      localStorage.setItem("other.app", "5");
    });
    await page.goto(site.url);
    await t.scene("MainMenu");
    await storeSettled(page);
    assert.equal(await page.evaluate(() => window.quorvelStore.carried), 7);
    // Asked to be kept under storage pressure (headless chromium answers at once).
    await page.waitForFunction(() => window.quorvelStore.persisted !== "", null, { timeout: 10000 });
    let stored = await storedValues(page);
    for (const [k, v] of Object.entries({ coin_collect: 900, LevelPlayed: 3, Player1: 1, Player2: 1, Sound: 0 }))
      assert.equal(stored.progress[k], v, `${k} was not carried over`);
    assert.equal(stored.progress.garbage, undefined, "a value that is no integer was carried over");
    assert.equal(stored.records.BestLevel, 7, "the records were not carried over");
    assert.deepEqual(Object.keys(stored.progress).filter((k) => k.includes(".")), [], "another store's key was taken for progress");
    assert.equal(stored.progress.Vibration, undefined, "vibration stayed with the progress");
    assert.equal(stored.preferences.Vibration, 0, "vibration did not reach the preferences");
    // The old keys stay (nothing reads them again).
    assert.equal(await page.evaluate(() => localStorage.getItem("quorvel.coin_collect")), "900");
    // The game shows it: sound off, the second train owned.
    await t.press("SettingsButton");
    await t.control("SoundButton");
    await t.press("CloseButton");
    await t.press("PlayButton");
    await t.press("NextBtn");
    await t.control("SelectButton");
    await t.press("BackButton");
    await t.control("PlayButton");

    // Once only: a changed old key is not taken again.
    await page.evaluate(() => localStorage.setItem("quorvel.coin_collect", "5"));
    await page.reload();
    await t.scene("MainMenu");
    assert.equal(await page.evaluate(() => window.quorvelStore.carried), -1);
    assert.equal((await storedValues(page)).progress.coin_collect, 900);

    // A second tab: told on screen, shows the stored progress, and what it changes is not saved.
    const second = await context.newPage();
    const errors2 = watchErrors(second, []);
    const t2 = hands(second, { touch: false });
    await second.goto(site.url);
    await t2.scene("MainMenu");
    assert.equal(await second.evaluate(() => window.quorvelStore.state), "locked");
    const notice = await t2.value("StoreNotice", "text");
    assert.match(notice, /Progress cannot be saved: the game is open in another tab, which saves; this one plays without saving/);
    await t2.frames(20);
    await t2.shot("store-second-tab.png");
    await t2.press("SettingsButton");
    await t2.control("SoundButton");  // the stored setting
    await t2.press("SoundButton");
    await t2.control("MuteButton");
    await t2.frames(30);
    assert.equal(await second.evaluate(() => window.quorvelStore.committed), 0);
    stored = await storedValues(second);
    assert.equal(stored.progress.Sound, 0, "the second tab saved its setting over the first tab's");
    assert.equal(await page.evaluate(() => window.quorvelStore.state), "saving");
    assert.equal(await page.evaluate(() => window.quorvel.value("StoreNotice", "text")), "", "the first tab was told");
    assert.deepEqual(errors, []);
    assert.deepEqual(errors2, []);
  } finally {
    await browser.close();
  }
});

test("a page that may not use IndexedDB plays on memory and says so", async () => {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(desktop);
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("denied for this page", "SecurityError"); } });
    });
    const page = await context.newPage();
    const errors = watchErrors(page, []);
    const t = hands(page, { touch: false });
    await page.goto(site.url);
    await t.scene("MainMenu");
    assert.equal(await page.evaluate(() => window.quorvelStore.state), "memory");
    assert.match(await t.value("StoreNotice", "text"), /may not use IndexedDB \(SecurityError/);
    await t.press("SettingsButton");
    await t.press("MuteButton");
    await t.control("SoundButton");  // the setting holds for the session
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test("a change the browser refuses to store is told once, kept, and saved when space comes back", async () => {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(desktop);
    // A full disk, as the browser meets it: each transaction that writes is aborted at its commit with
    // the quota's error. (Headless chromium keeps a quota set through DevTools for other storage but
    // still commits IndexedDB's writes.)
    await context.addInitScript(() => {
      window.storageFull = false;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode, options) {
        const tx = transaction.call(this, names, mode, options);
        if (!window.storageFull || mode !== "readwrite") return tx;
        Object.defineProperty(tx, "error", { get: () => new DOMException("The quota has been exceeded.", "QuotaExceededError") });
        tx.commit = () => tx.abort();
        return tx;
      };
    });
    const page = await context.newPage();
    const errors = watchErrors(page, []);
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    const t = hands(page, { touch: false });
    await page.goto(site.url);
    await t.scene("MainMenu");
    await storeSettled(page);
    await page.evaluate(() => { window.storageFull = true; });  // a full phone
    await t.press("SettingsButton");
    await t.press("MuteButton");
    await t.control("SoundButton");
    // The browser fails that transaction after the game went on; the game hears of it at its next frame.
    await page.waitForFunction(() => window.quorvel.value("StoreNotice", "text") !== "", null, { timeout: 10000 });
    assert.match(await t.value("StoreNotice", "text"), /Progress cannot be saved: the browser did not save the last change.*Quota/i);
    // Another refused change is not told again, and neither reaches the store.
    await t.press("SoundButton");
    await t.press("MuteButton");
    await t.control("SoundButton");
    await t.frames(30);
    assert.equal(lines.filter((l) => l.includes("progress cannot be saved")).length, 1, lines.join("\n"));
    assert.notEqual((await storedValues(page)).progress.Sound, 0, "a refused change reached the store");
    // Space again, and the page hidden at once (the phone's home button): what waits goes out then,
    // before the game's own next try.
    const hidden = await page.evaluate(() => {
      window.storageFull = false;
      const s = window.quorvelStore, before = s.started;
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      return { started: s.started - before, lines: s.lastLines };
    });
    assert.ok(hidden.started >= 1, "hiding the page sent nothing");
    assert.match(hidden.lines, /=Sound 0/);
    await page.waitForFunction(() => window.quorvelStore.pending() === 0 && window.quorvelStore.failure("progress") === "", null, { timeout: 10000 });
    assert.equal((await storedValues(page)).progress.Sound, 0);
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
      Object.defineProperty(document, "hidden", { value: false, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    // Shown again, the game's next try finds everything saved, and the log says so.
    for (let i = 0; i < 100 && !lines.some((l) => l.includes("progress saved again")); i++) await sleep(100);
    assert.ok(lines.some((l) => l.includes("progress saved again")), lines.join("\n"));
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
