// The browser build on a computer (1280×720, a mouse, no touch): the same flow from the menu to a driven
// level 1 by mouse clicks (and no vibration switch), and a browser without WebGL 2 told so plainly.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launchBrowser, serve, desktop, hands, watchErrors, webDir, shotDir } from "./helpers.mjs";

let site, browser;

before(async () => {
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test("mouse only: from the menu to a driven level 1, a screenshot of each screen", async () => {
  const context = await browser.newContext(desktop);
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: false });
  try {
    await page.goto(site.url);
    await t.scene("MainMenu");
    await t.control("PlayButton");
    const screen = await page.evaluate(() => window.quorvel.screen());
    assert.equal(screen.touch, false, "a computer's page says the mouse comes first");
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    await t.frames(30);
    await t.shot("desktop-menu.png");

    await t.press("SettingsButton");
    await t.control("CloseButton");
    // A computer cannot vibrate: no switch for it, and the sound switch takes the middle of its row.
    for (const name of ["VibrationOnButton", "VibrationOffButton"])
      assert.equal(await page.evaluate((n) => window.quorvel.rect(n), name), null, `${name} is shown on a computer`);
    const sound = await t.control("MuteButton");
    assert.ok(Math.abs(sound.x + sound.width / 2 - 640) < 2, `the sound switch is off centre: ${JSON.stringify(sound)}`);
    await t.frames(10);
    await t.shot("desktop-settings.png");
    await t.press("CloseButton");

    await t.press("PlayButton");
    await t.control("BackButton");
    await t.gone("PlayButton");
    await t.frames(40);
    await t.shot("desktop-garage.png");
    await t.press("SelectButton");
    await t.control("Level1");
    await t.frames(10);
    await t.shot("desktop-levels.png");
    await t.press("Level1");
    // An interstitial follows the pick and holds the game (time and sound) until its close control is
    // tapped, as a full-screen ad does on a phone; then the level loads.
    await t.closeAd();
    await t.scene("GamePlay");
    await t.until("Locomotive", "speed", "v !== ''");
    await t.shot("desktop-level1-start.png");
    await t.press("EngineButton");
    await t.until("Locomotive", "engineOn", "v === 'true'");
    await t.fullThrottle();
    await t.until("Locomotive", "speed", "Number(v) > 5");
    const driving = await t.shot("desktop-level1-driving.png");
    assert.ok(driving.colours > 40, "the level's frame looks blank");
    // No full screen is asked for on a computer: the window is the player's.
    assert.equal(await page.evaluate(() => window.quorvelPage.fullscreenAsked()), false);

    await t.press("PauseButton");
    await t.control("ResumeButton");
    await t.closeAd();  // pausing shows one too
    await t.frames(10);
    await t.shot("desktop-pause.png");
    await t.press("ResumeButton");
    await t.gone("ResumeButton");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a browser without WebGL 2 gets a clear message instead of a dead page", async () => {
  const context = await browser.newContext(desktop);
  await context.addInitScript(() => { delete window.WebGL2RenderingContext; });
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  try {
    await page.goto(site.url);
    await page.waitForFunction(() => document.body.dataset.game === "failed", null, { timeout: 10000 });
    const text = await page.evaluate(() => getComputedStyle(document.getElementById("status")).display !== "none" &&
      document.getElementById("status").textContent);
    assert.match(text, /needs WebGL 2/);
    await page.screenshot({ path: path.join(shotDir, "desktop-no-webgl2.png") });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
