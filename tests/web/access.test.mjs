// The page follows who plays: the browser's language picks the game's (German here, Spanish there, and
// English for one the game does not speak), and prefers-reduced-motion turns reduced motion on until the
// player says otherwise in the settings, which the page then remembers across a reload.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, serve, desktop, phone, hands, watchErrors, webDir } from "./helpers.mjs";

let site, browser;

before(async () => {
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const cases = [
  { locale: "de-DE", reducedMotion: "reduce", language: "de", reduced: "true", shape: desktop },
  { locale: "es-MX", reducedMotion: "no-preference", language: "es", reduced: "false", shape: phone },
  { locale: "ru-RU", reducedMotion: "reduce", language: "ru", reduced: "true", shape: phone },
  { locale: "fi-FI", reducedMotion: "no-preference", language: "en", reduced: "false", shape: desktop },
];

for (const c of cases) {
  test(`locale ${c.locale}, ${c.reducedMotion}: ${c.language}, reduced motion ${c.reduced}`, async () => {
    const context = await browser.newContext({ ...c.shape, locale: c.locale, reducedMotion: c.reducedMotion });
    const page = await context.newPage();
    const errors = watchErrors(page, []);
    const t = hands(page, { touch: !!c.shape.hasTouch });
    try {
      await page.goto(site.url);
      await t.scene("MainMenu");
      assert.equal(await t.value("AccessSettings", "language"), JSON.stringify(c.language));
      assert.equal(await t.value("AccessSettings", "reducedMotion"), c.reduced);
      if (c.reduced === "true") {
        // The player's own choice wins over the browser's wish, and is remembered with the preferences.
        await t.press("SettingsButton");
        await t.press("AccessButton");
        await t.press("MotionButton");
        await t.until("AccessSettings", "reducedMotion", "v === 'false'");
        assert.equal(await t.value("AccessSettings", "reducedMotion"), "false");
        await page.reload();
        await t.scene("MainMenu");
        assert.equal(await t.value("AccessSettings", "reducedMotion"), "false");
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
