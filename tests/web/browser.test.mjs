// The browser build as a phone's player meets it (844×390 CSS px, three device pixels each, touch only):
// the page loads and draws, taps reach the game's controls, two thumbs drive two controls at once, the
// screen stays awake while driving, the horn is felt, a lost graphics context comes back, and progress
// written by a tap is still there after a reload (the page's IndexedDB).
// Needs a built build/web (scripts/web --test builds it) and chromium on PATH.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, serve, phone, hands, fingers, centre, watchErrors, webDir, storedValues, storeSettled } from "./helpers.mjs";

let site, browser, context, page, t;
const pageErrors = [];

// Headless chromium has no vibrator and grants no screen wake lock: recording stand-ins take their place,
// behaving as the real ones do (a lock is released by the page or when the page is hidden).
function standIns() {
  window.felt = [];
  navigator.vibrate = (ms) => { window.felt.push(ms); return true; };
  window.locks = { requests: 0, releases: 0, active: 0 };
  const held = new Set();
  const wakeLock = {
    request: async (type) => {
      if (type !== "screen") throw new TypeError("screen only");
      if (document.visibilityState !== "visible") throw new DOMException("hidden", "NotAllowedError");
      window.locks.requests++;
      const listeners = [];
      const lock = {
        released: false, type,
        addEventListener: (n, f) => { if (n === "release") listeners.push(f); },
        release: async () => {
          if (lock.released) return;
          lock.released = true; held.delete(lock); window.locks.releases++; window.locks.active = held.size;
          listeners.forEach((f) => f());
        },
      };
      held.add(lock);
      window.locks.active = held.size;
      return lock;
    },
  };
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") [...held].forEach((l) => l.release()); });
  Object.defineProperty(navigator, "wakeLock", { value: wakeLock, configurable: true });
}

before(async () => {
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
  context = await browser.newContext(phone);
  await context.addInitScript(standIns);
  page = await context.newPage();
  watchErrors(page, pageErrors);
  t = hands(page, { touch: true });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

test("the page loads, draws the menu, and taps reach the game", async () => {
  await page.goto(site.url);
  await t.scene("MainMenu");
  await t.control("PlayButton");
  await t.frames(30);  // the menu's fade-in
  const menu = await t.shot("phone-menu.png");
  assert.ok(menu.colours > 40, `the menu frame looks blank (${menu.colours} colours)`);
  assert.ok(menu.mean > 8, `the menu frame is black (mean ${menu.mean.toFixed(1)})`);

  // The page tells the game what screen it is: CSS size, the canvas's pixels per CSS px, touch first.
  const screen = await page.evaluate(() => window.quorvel.screen());
  assert.equal(screen.width, 844);
  assert.equal(screen.height, 390);
  assert.equal(screen.touch, true);
  const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
  assert.deepEqual(canvas, { w: Math.round(844 * screen.ratio), h: Math.round(390 * screen.ratio) });

  await storeSettled(page);
  assert.equal((await storedValues(page)).progress.Player1, 1, "the first launch's progress reached the page's IndexedDB");

  // Sound runs after the player's first touch; that tap also asks for full screen. Whether it waits for that
  // touch cannot be seen from here: every probe the harness sends into the page counts as a user gesture, so
  // the page has had one before the sound device opens.
  assert.equal(await page.evaluate(() => window.quorvelPage.fullscreenAsked()), false);
  await t.press("PlayButton");
  await page.waitForFunction(() => window.quorvel.soundState() === "running", null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.quorvelPage.fullscreenAsked()), true);
  await t.control("BackButton");
  await t.gone("PlayButton");
  await t.frames(40);  // the garage camera moves in
  const garage = await t.shot("phone-garage.png");
  assert.ok(garage.colours > 40, "the garage frame looks blank");
  assert.notDeepEqual(garage.png, menu.png, "the garage looks like the menu");

  await t.press("BackButton");
  await t.control("PlayButton");

  // Share hands the game's subject and text to the browser's share sheet (a stand-in records them).
  await page.evaluate(() => { navigator.share = async (data) => { window.sharedData = data; }; });
  await t.press("ShareButton");
  await page.waitForFunction(() => !!window.sharedData, null, { timeout: 10000 });
  const shared = await page.evaluate(() => window.sharedData);
  const expected = await page.evaluate(() => ({ title: window.quorvel.value("ShareBtn", "subject"), text: window.quorvel.value("ShareBtn", "body") }));
  assert.ok(expected.text.length > 2, "the share button publishes its text");
  // Published values are written for people: texts in quotes.
  assert.equal(JSON.stringify(shared.title), expected.title);
  assert.equal(JSON.stringify(shared.text), expected.text);
  assert.deepEqual(pageErrors, []);
});

test("settings changed by taps survive a reload", async () => {
  await t.press("SettingsButton");
  await t.control("VibrationOnButton");  // on until the player turns it off
  await t.frames(10);
  await t.shot("phone-settings.png");
  await t.press("MuteButton");
  await t.control("SoundButton");
  await t.press("VibrationOnButton");
  await t.control("VibrationOffButton");
  await storeSettled(page);
  const stored = await storedValues(page);
  assert.equal(stored.progress.Sound, 0);
  assert.equal(stored.preferences.Vibration, 0);

  await page.reload();
  await t.scene("MainMenu");
  await t.press("SettingsButton");
  // A store that forgot would start over with "Sound: on" and "Vibration: on".
  await t.control("SoundButton");
  await t.control("VibrationOffButton");
  assert.equal(await page.evaluate(() => window.quorvel.rect("MuteButton")), null);
  // Back to the defaults for the drive below.
  await t.press("SoundButton");
  await t.press("VibrationOffButton");
  await t.control("VibrationOnButton");
  assert.deepEqual(pageErrors, []);
});

test("taps only: from the menu to a driven level 1, two thumbs at once, awake while driving", async () => {
  await t.press("CloseButton");
  await t.press("PlayButton");
  await t.press("SelectButton");
  await t.control("Level1");
  await t.frames(10);
  await t.shot("phone-levels.png");
  await t.press("Level1");
  // An interstitial follows the pick and holds the game (time and sound) until its close control is
  // tapped, as a full-screen ad does on a phone; then the level loads.
  await t.closeAd();
  await t.scene("GamePlay");
  await t.until("Locomotive", "speed", "v !== ''");
  assert.equal(Number(await t.value("Locomotive", "speed")), 0, "the train stands before the player drives");
  await t.shot("phone-level1-start.png");
  await t.press("EngineButton");
  await t.until("Locomotive", "engineOn", "v === 'true'");

  // The level is driven: the page holds the screen awake.
  await page.waitForFunction(() => window.quorvelPage.wakeLock().held && window.locks.active === 1, null, { timeout: 10000 });

  // One thumb pushes the throttle up and stays on it; the other taps the horn meanwhile.
  const throttle = await t.control("Throttle");
  const horn = centre(await t.control("HornButton"));
  const f = await fingers(page);
  const from = centre(throttle);
  await f.down(1, from);
  for (let i = 1; i <= 6; i++) await f.move(1, { x: from.x, y: from.y + (throttle.y + 2 - from.y) * i / 6 });
  await f.down(2, horn);
  await f.up(2);
  await t.until("Locomotive", "hornPlaying", "v === 'true'", 10000);
  // The held thumb still owns the throttle after the other finger's tap.
  await f.move(1, { x: from.x, y: throttle.y + 1 });
  await t.until("Locomotive", "throttle", "Number(v) > 0.9");
  await f.up(1);
  await f.close();
  // The horn is felt (vibration is on).
  await page.waitForFunction(() => window.felt.length > 0, null, { timeout: 5000 });

  await t.until("Locomotive", "speed", "Number(v) > 5");
  const driving = await t.shot("phone-level1-driving.png");
  assert.ok(driving.colours > 40, "the level's frame looks blank");

  // Paused: the lock goes; resumed: it comes back.
  await t.press("PauseButton");
  await t.control("ResumeButton");
  await t.closeAd();  // pausing shows one too
  await page.waitForFunction(() => !window.quorvelPage.wakeLock().held && window.locks.active === 0, null, { timeout: 10000 });
  await t.frames(10);
  await t.shot("phone-pause.png");
  await t.press("ResumeButton");
  await page.waitForFunction(() => window.quorvelPage.wakeLock().held, null, { timeout: 10000 });

  // Hidden (another app in front): the browser drops the lock; shown again, the page asks anew.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => !window.quorvelPage.wakeLock().held && window.locks.active === 0, null, { timeout: 10000 });
  await setHidden(false);
  await page.waitForFunction(() => window.quorvelPage.wakeLock().held && window.locks.active === 1, null, { timeout: 10000 });

  // A phone with a keyboard attached: the kit's bindings work too (H sounds the horn while held).
  await page.keyboard.down("h");
  await t.until("Locomotive", "hornPlaying", "v === 'true'", 10000);
  await page.keyboard.up("h");

  // The page losing focus (another app, another tab) stops the game's time; coming back restarts it.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  await page.waitForFunction(() => window.quorvel.timeScale() === 0, null, { timeout: 10000 });
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await page.waitForFunction(() => window.quorvel.timeScale() === 1, null, { timeout: 10000 });
  assert.deepEqual(pageErrors, []);
});

test("a lost graphics context comes back and the drive goes on where it was", async () => {
  const before = { scene: await page.evaluate(() => window.quorvel.scene()), odometer: Number(await t.value("Locomotive", "odometer")) };
  await page.evaluate(() => { window.lose = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context"); window.lose.loseContext(); });
  await page.waitForFunction(() => Module.canvas.getContext("webgl2").isContextLost(), null, { timeout: 10000 });
  const stalled = await page.evaluate(() => window.quorvel.frames());
  // The game's time goes on while nothing can be drawn.
  await page.waitForFunction((o) => Number(window.quorvel.value("Locomotive", "odometer")) > o + 1, before.odometer, { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.quorvel.frames()), stalled, "frames were drawn into a lost context");
  await page.evaluate(() => window.lose.restoreContext());
  await t.frames(20);
  const back = await t.shot("phone-after-context-loss.png");
  assert.ok(back.colours > 40, `the frame after the context came back looks blank (${back.colours} colours)`);
  assert.equal(await page.evaluate(() => window.quorvel.scene()), before.scene);
  assert.ok(Number(await t.value("Locomotive", "odometer")) > before.odometer, "the drive started over");
  assert.ok(Number(await t.value("Locomotive", "speed")) > 5, "the train stopped");
  assert.deepEqual(pageErrors, []);
});

test("the safe area, a rotation and a resize reach the layout; upright, the turn notice covers the page and holds the game", async () => {
  // A notch on the left, as a phone held sideways has it (env() is 0 in headless chromium).
  await page.addStyleTag({ content: "#safe { padding-left: 44px !important; padding-bottom: 21px !important; }" });
  await page.setViewportSize({ width: 740, height: 360 });
  await page.waitForFunction(() => { const s = window.quorvel.screen(); return s.width === 740 && s.safe[0] === 44 && s.safe[3] === 21; },
    null, { timeout: 10000 });
  const pause = await t.control("PauseButton");
  assert.ok(pause.x >= 44 && pause.x + pause.width <= 740 && pause.y + pause.height <= 360 - 21,
    `the pause button is outside the safe area: ${JSON.stringify(pause)}`);

  await page.setViewportSize({ width: 360, height: 740 });
  // Held upright, the player sees only the notice: the game holds (time and sound), the train with it.
  await page.waitForFunction(() => window.quorvel.timeScale() === 0, null, { timeout: 10000 });
  const held = Number(await t.value("Locomotive", "odometer"));
  await t.frames(30);
  assert.ok(Number(await t.value("Locomotive", "odometer")) - held < 0.5, "the train drove on behind the turn notice");
  const cover = await page.evaluate(() => {
    const turn = document.getElementById("turn");
    const r = turn.getBoundingClientRect();
    const hits = [[1, 1], [innerWidth - 2, 1], [innerWidth / 2, innerHeight / 2], [1, innerHeight - 2], [innerWidth - 2, innerHeight - 2]]
      .map(([x, y]) => document.elementFromPoint(x, y) === turn);
    return { shown: getComputedStyle(turn).display !== "none", rect: [r.left, r.top, r.width, r.height], hits, w: innerWidth, h: innerHeight };
  });
  assert.equal(cover.shown, true);
  assert.deepEqual(cover.rect, [0, 0, cover.w, cover.h]);
  assert.deepEqual(cover.hits, [true, true, true, true, true], "something shows through the turn notice");
  await t.shot("phone-portrait.png");

  // Hidden while upright, then turned sideways: still hidden, still held; shown again, the drive goes on.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await page.setViewportSize(phone.viewport);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
  await page.waitForFunction(() => window.quorvel.screen().width === 844, null, { timeout: 10000 });
  await t.frames(10);
  assert.equal(await page.evaluate(() => window.quorvel.timeScale()), 0, "a hidden page runs the game");
  await setHidden(false);
  await page.waitForFunction(() => window.quorvel.timeScale() === 1, null, { timeout: 10000 });
  await t.until("Locomotive", "odometer", `Number(v) > ${held + 1}`);
  assert.deepEqual(pageErrors, []);
});
