// The phone's own cases: no share sheet (the link goes to the clipboard and the game says so), a lost
// graphics context (said on screen until it is back), and the level pages turned by a swipe.
// The hold under the turn notice is in browser.test.mjs, with the drive it stops.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, serve, phone, desktop, hands, fingers, watchErrors, webDir } from "./helpers.mjs";

let site, browser;

before(async () => {
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// A browser without navigator.share; its clipboard is a stand-in that records what is written.
function noShareSheet() {
  delete Navigator.prototype.share;
  delete navigator.share;
  window.copied = [];
  Object.defineProperty(navigator, "clipboard", {
    value: { writeText: async (text) => { window.copied.push(text); } }, configurable: true,
  });
}

for (const [name, device, touch] of [["a computer's mouse", desktop, false], ["a phone's tap", phone, true]]) {
  test(`without a share sheet, share copies the link and says so (${name})`, async () => {
    const context = await browser.newContext(device);
    await context.addInitScript(noShareSheet);
    const page = await context.newPage();
    const errors = watchErrors(page, []);
    const t = hands(page, { touch });
    try {
      await page.goto(site.url);
      await t.scene("MainMenu");
      assert.equal(await page.evaluate(() => typeof navigator.share), "undefined");
      assert.equal(await page.evaluate(() => window.quorvel.notice()), "");
      await t.press("ShareButton");
      await page.waitForFunction(() => window.copied.length > 0, null, { timeout: 10000 });
      const link = JSON.parse(await t.value("ShareBtn", "body"));
      assert.deepEqual(await page.evaluate(() => window.copied), [link]);
      // The player is told, on the game's own screen, what happened and what was copied.
      const notice = await page.evaluate(() => window.quorvel.notice());
      assert.match(notice, /copied/i);
      assert.ok(notice.includes(link), `the notice does not show the link: ${JSON.stringify(notice)}`);
      await t.frames(5);
      await t.shot(`share-copied-${touch ? "phone" : "desktop"}.png`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test("a lost graphics context is said on screen until it is back", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: true });
  const status = () => page.evaluate(() => {
    const s = document.getElementById("status");
    return { shown: getComputedStyle(s).display !== "none", text: s.textContent, graphics: document.body.dataset.graphics || "" };
  });
  try {
    await page.goto(site.url);
    await t.scene("MainMenu");
    await t.frames(10);
    assert.equal((await status()).shown, false, "a message covers the running game");
    await page.evaluate(() => { window.lose = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context"); window.lose.loseContext(); });
    await page.waitForFunction(() => document.body.dataset.graphics === "lost", null, { timeout: 10000 });
    const lost = await status();
    assert.equal(lost.shown, true, "nothing on screen says the graphics are gone");
    assert.match(lost.text, /graphics were lost/);
    await t.shot("phone-context-lost.png");
    await page.evaluate(() => window.lose.restoreContext());
    await page.waitForFunction(() => !document.body.dataset.graphics, null, { timeout: 10000 });
    await t.frames(10);
    const back = await status();
    assert.equal(back.shown, false, "the message stayed after the graphics came back");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a finger's sideways swipe turns the level pages", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: true });
  try {
    await page.goto(site.url);
    await t.scene("MainMenu");
    await t.press("PlayButton");
    await t.press("SelectButton");
    await t.control("Level1");
    assert.equal(await t.value("LevelPages", "page"), "0");
    const swipe = async (fromX, toX) => {
      const f = await fingers(page);
      const y = 250;  // across a row of tiles: a swipe that starts on one and ends on another taps neither
      await f.down(1, { x: fromX, y });
      for (let i = 1; i <= 8; i++) await f.move(1, { x: fromX + (toX - fromX) * i / 8, y: y + i });
      await f.up(1);
      await f.close();
      await t.frames(3);
    };
    await swipe(560, 290);  // pulled to the left: the next page
    await t.until("LevelPages", "page", "v === '1'", 5000);
    await t.control("Lock21");
    await swipe(290, 560);  // and back
    await t.until("LevelPages", "page", "v === '0'", 5000);
    await t.shot("phone-levels-after-swipe.png");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
