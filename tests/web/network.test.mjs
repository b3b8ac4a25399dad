// The page follows the connection while it runs: when it goes, the game's links to the web do nothing
// (its own privacy page still opens, from the offline copy) and no ad is shown; when it comes back, the
// links open and the ads return. The browser's own offline switch is
// used (its online and offline events, navigator.onLine), with the game started from the offline copy.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { launchProfile, serve, phone, hands, watchErrors, webDir } from "./helpers.mjs";

test("offline and back online while the game runs: links and ads follow the connection", async () => {
  const tmp = await mkdtemp(path.join(os.tmpdir(), "quorvel-web-net-"));
  const site = await serve({ dir: webDir });
  const context = await launchProfile(path.join(tmp, "profile"), phone);
  const page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page, []);
  const log = [];
  page.on("console", (m) => { if (m.text().startsWith("network:")) log.push(m.text()); });
  const t = hands(page, { touch: true });
  const reachable = (want) => page.waitForFunction((w) => window.quorvel.reachable() === w, want, { timeout: 10000, polling: 100 });
  // Pages the game opens in a new tab while `during` runs.
  const opened = async (during) => {
    const pages = [];
    const onPage = (p) => pages.push(p);
    context.on("page", onPage);
    try { await during(); } finally { context.off("page", onPage); }
    return pages;
  };
  try {
    // The first visit keeps the offline copy; the second starts from it with no connection at all.
    await page.goto(site.url);
    await t.running();
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000, polling: 100 });
    assert.equal(await page.evaluate(() => window.quorvel.reachable()), true);
    await context.setOffline(true);
    await reachable(false);
    await page.reload();
    await t.scene("MainMenu");
    assert.equal(await page.evaluate(() => window.quorvel.reachable()), false, "an offline start counts as reachable");

    // Offline: a link to the web opens nothing; the privacy policy, the game's own page, opens from the
    // offline copy.
    await t.press("SettingsButton");
    const offlineTabs = await opened(async () => {
      await t.press("RateButton");
      await t.frames(30);
    });
    assert.equal(offlineTabs.length, 0, "a link to the web opened with no connection");
    let offlinePrivacy;
    await opened(async () => {
      const next = context.waitForEvent("page", { timeout: 10000 });
      await t.press("PrivacyButton");
      offlinePrivacy = await next;
    });
    await offlinePrivacy.waitForLoadState();
    assert.equal(new URL(offlinePrivacy.url()).pathname, "/privacy.html");
    assert.match(await offlinePrivacy.title(), /privacy/i, "the privacy page did not come from the offline copy");
    await offlinePrivacy.close();

    // The connection comes back while the menu is shown: the same link opens the game's own page.
    await context.setOffline(false);
    await reachable(true);
    let tab;
    await opened(async () => {
      const next = context.waitForEvent("page", { timeout: 10000 });
      await t.press("PrivacyButton");
      tab = await next;
    });
    await tab.waitForLoadState();
    assert.equal(new URL(tab.url()).pathname, "/privacy.html");
    assert.match(await tab.title(), /privacy/i);
    await tab.close();
    await t.press("CloseButton");

    // And the ads are back. The interstitial that loads once the connection returns may show at any of
    // the menu's moments on the way; a player closes it and taps again.
    let adsSeen = 0;
    const adShown = () => page.evaluate(() => !!window.quorvel.rect("ad:close"));
    const tap = async (name, done) => {
      for (let i = 0; i < 3; i++) {
        if (await adShown()) { await t.closeAd(); adsSeen++; }
        await t.press(name);
        await page.waitForFunction(([d]) => new Function("return " + d)() || !!window.quorvel.rect("ad:close"),
          [done], { timeout: 20000, polling: 100 });
        if (await page.evaluate((d) => new Function("return " + d)(), done)) return;
      }
      assert.fail(`${name} did not take the player on`);
    };
    await tap("PlayButton", "!!window.quorvel.rect('SelectButton')");
    await tap("SelectButton", "!!window.quorvel.rect('Level1')");
    // Level 1 opens with one (shown before or after the level's scene is up).
    await t.press("Level1");
    await page.waitForFunction(() => window.quorvel.scene() === "GamePlay" || !!window.quorvel.rect("ad:close"), null,
      { timeout: 60000, polling: 100 });
    if (await adShown()) { await t.closeAd(); adsSeen++; }
    await t.scene("GamePlay");
    if (!adsSeen) await t.closeAd();

    // Gone again mid-level: pausing shows no interstitial.
    await context.setOffline(true);
    await reachable(false);
    await t.press("PauseButton");
    await t.control("ResumeButton");
    await t.frames(60);
    assert.equal(await page.evaluate(() => window.quorvel.rect("ad:close")), null, "an interstitial was shown offline");
    assert.deepEqual(log, ["network: offline", "network: online", "network: offline"]);
    assert.deepEqual(errors, []);
  } catch (e) {
    await t.shot("network-failure.png").catch(() => {});
    throw e;
  } finally {
    await context.close();
    await site.close();
    await rm(tmp, { recursive: true, force: true });
  }
});
