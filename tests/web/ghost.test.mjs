// The ghost of the best run in the page: a finished level keeps its run in the records of the page's
// IndexedDB, a reload finds it there, and with the setting on the next drive of the level shows it.
// Needs a built build/web (scripts/web --test builds it) and chromium on PATH.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { driveLevelOne, hands, launchBrowser, serve, shot, storedValues, storeSettled, watchErrors, webDir } from "./helpers.mjs";

let site, browser;
before(async () => {
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// The first bytes of the best run the page's IndexedDB holds for level 1, read through a connection of
// the test's own ("" when none is kept).
const keptMark = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const req = indexedDB.open("quorvel");
  req.onerror = () => reject(req.error);
  req.onsuccess = () => {
    const tx = req.result.transaction("records", "readonly");
    const get = tx.objectStore("records").get("level.1.best_run");
    get.onsuccess = () => resolve(get.result instanceof Uint8Array ? String.fromCharCode(...get.result.slice(0, 4)) + " " + get.result.length : "");
    tx.oncomplete = () => req.result.close();
  };
}));

test("a finished level's run is kept with the records, outlasts a reload and drives as the ghost when the setting is on", { timeout: 900000 }, async () => {
  // A small window: the software renderer draws the driven level at a few frames a second.
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: false });
  try {
    await page.goto(site.url);
    await t.scene("MainMenu");
    await t.press("SettingsButton");
    await t.press("AccessButton");
    await t.press("GhostButton");
    await page.waitForFunction(() => (window.quorvelStore.linesOf["preferences"] || "").includes("=Ghost 1"), null, { timeout: 10000, polling: 50 });
    await storeSettled(page);
    assert.equal((await storedValues(page)).preferences.Ghost, 1);
    // The setting outlasts a reload too; the page starts again at the menu.
    await page.reload();
    await t.scene("MainMenu");
    assert.equal(await keptMark(page), "");

    await driveLevelOne(page, t);
    await t.control("NextButton", 300000);  // the complete panel
    await page.waitForFunction(() => !!window.quorvelStore.run("level.1.best_run"), null, { timeout: 10000, polling: 50 });
    await storeSettled(page);
    const kept = await keptMark(page);
    assert.match(kept, /^QBST \d{4,}$/);

    await page.reload();
    await t.scene("MainMenu");
    assert.equal(await keptMark(page), kept);
    await t.press("PlayButton");
    await t.press("SelectButton");
    await t.press("Level1");
    await t.closeAd();
    await t.scene("GamePlay");
    // The train stands; the best run's drives off.
    await t.until("GhostTrain", "ahead", "Number(v) > 5", 120000);
    const s = await shot(page, "ghost-640x360.png");
    assert.ok(s.colours > 100);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
