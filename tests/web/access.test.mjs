// The page follows who plays: the browser's language picks the game's (German here, Spanish there, and
// English for one the game does not speak), and prefers-reduced-motion turns reduced motion on until the
// player says otherwise in the settings, which the page then remembers across a reload. The page's own
// texts (loading, the turn notice) are said in that language too, before the game's files are in.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { launchBrowser, serve, desktop, phone, hands, watchErrors, webDir } from "./helpers.mjs";

let site, browser;
const texts = {};

before(async () => {
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
  for (const l of ["en", "de", "es", "ru"])
    texts[l] = JSON.parse(await readFile(new URL(`../../content/strings/${l}.json`, import.meta.url), "utf8")).texts;
});

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
// The status while the files load: "Loading…", or with its share once the data file is coming in.
const loading = (l) => new RegExp(`^(${escape(texts[l]["page.loading"])}|${escape(texts[l]["page.loading_percent"]).replace("\\{0\\}", "\\d+")})$`);

// Opens the page with the wasm held back, so that what the page says before the game runs can be read.
async function openHeld(page, url) {
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route("**/quorvel.wasm", async (route) => { await held; await route.continue(); });
  await page.goto(url);
  return release;  // the route stays, letting every later request through at once
}

const pageSays = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  status: document.getElementById("status").textContent,
  turn: document.getElementById("turn").textContent,
}));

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
      const release = await openHeld(page, site.url);
      const early = await pageSays(page);
      assert.equal(early.lang, c.language);
      assert.match(early.status, loading(c.language));
      assert.equal(early.turn, texts[c.language]["page.turn_sideways"]);
      release();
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

test("the language chosen in the settings is the page's too, now and from the next start", async () => {
  // No offline copy: the held wasm must come from the site, where the test can hold it.
  const context = await browser.newContext({ ...desktop, locale: "de-DE", serviceWorkers: "block" });
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: false });
  try {
    await page.goto(site.url);
    await t.scene("MainMenu");
    await t.press("SettingsButton");
    await t.press("AccessButton");
    await t.press("LanguageButton");  // German, then Spanish (content/strings/languages.json)
    await t.until("AccessSettings", "language", "v === '\"es\"'");
    await page.waitForFunction(() => document.documentElement.lang === "es", null, { timeout: 5000, polling: 50 });
    assert.equal((await pageSays(page)).turn, texts.es["page.turn_sideways"]);

    // Read from the store before the game's code is in: the German browser's page speaks Spanish.
    const release = await openHeld(page, site.url);
    await page.waitForFunction(() => document.documentElement.lang === "es", null, { timeout: 10000, polling: 20 });
    const early = await pageSays(page);
    assert.match(early.status, loading("es"));
    assert.equal(early.turn, texts.es["page.turn_sideways"]);
    release();
    await t.scene("MainMenu");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
