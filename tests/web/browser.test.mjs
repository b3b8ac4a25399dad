// The browser build as a phone's player meets it: the page loads and draws, taps reach the game's
// controls, and progress written by a tap is still there after a reload (localStorage).
// Needs a built build/web (scripts/web --test builds it) and chromium on PATH.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFile, mkdir, writeFile, access } from "node:fs/promises";
import { constants } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.QUORVEL_WEB_DIR || path.resolve(here, "../../build/web");
const shotDir = path.join(webDir, "screenshots");
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png" };

async function findOnPath(names) {
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const n of names) {
      const p = path.join(dir, n);
      try { await access(p, constants.X_OK); return p; } catch {}
    }
  return null;
}

// The built page on 127.0.0.1 with the types a browser insists on (wasm streaming).
function serve(dir) {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream", "cache-control": "no-store" });
      res.end(body);
    } catch { res.writeHead(404).end(); }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

let server, browser, context, page, url;
const pageErrors = [];

before(async () => {
  const exe = await findOnPath(["chromium", "chromium-browser"]);
  assert.ok(exe, "chromium is not on PATH (scripts/web --test installs it)");
  await access(path.join(webDir, "quorvel.wasm")).catch(() => assert.fail(`no build in ${webDir}: run scripts/web`));
  await mkdir(shotDir, { recursive: true });
  server = await serve(webDir);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: exe, args: ["--enable-unsafe-swiftshader"] });
  // A phone held sideways: touch only, two device pixels per CSS pixel.
  context = await browser.newContext({ viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  page = await context.newPage();
  page.on("pageerror", (e) => pageErrors.push(String(e)));
  // The engine's debug log reaches the console; a fault there is a step of game code that failed.
  page.on("console", (m) => { if (m.text().startsWith("fault:")) pageErrors.push(m.text()); });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function waitForScene(name) {
  await page.waitForFunction((n) => window.quorvel && document.body.dataset.game === "running" && window.quorvel.scene() === n,
    name, { timeout: 60000, polling: 100 });
}

async function waitForControl(name) {
  await page.waitForFunction((n) => !!window.quorvel.rect(n), name, { timeout: 20000, polling: 100 });
  return page.evaluate((n) => window.quorvel.rect(n), name);
}

async function waitGone(name) {
  await page.waitForFunction((n) => !window.quorvel.rect(n), name, { timeout: 20000, polling: 100 });
}

// A finger on the control's centre, through the browser's touch events.
async function tap(name) {
  const r = await waitForControl(name);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// What the player sees, as the page shows it: saved for people, measured here.
async function shot(file) {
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

test("the page loads, draws the menu, and taps reach the game", async () => {
  await page.goto(url);
  await waitForScene("MainMenu");
  await waitForControl("PlayButton");
  await page.waitForTimeout(500);  // the menu's fade-in
  const menu = await shot("menu.png");
  // A blank or single-colour canvas has a handful of colours; the lit menu with its labels has many.
  assert.ok(menu.colours > 40, `the menu frame looks blank (${menu.colours} colours)`);
  assert.ok(menu.mean > 8, `the menu frame is black (mean ${menu.mean.toFixed(1)})`);

  const platform = await page.evaluate(() => localStorage.getItem("quorvel.Player1"));
  assert.equal(platform, "1", "the first launch's progress reached localStorage under quorvel.*");

  // Sound waits for the player's first touch, as a phone's browser has it.
  assert.equal(await page.evaluate(() => window.quorvel.soundState()), "suspended");
  await tap("PlayButton");
  await page.waitForFunction(() => window.quorvel.soundState() === "running", null, { timeout: 5000 });
  await waitForControl("BackButton");
  await waitGone("PlayButton");
  await page.waitForTimeout(800);  // the garage camera moves in
  const garage = await shot("garage.png");
  assert.ok(garage.colours > 40, "the garage frame looks blank");
  assert.notDeepEqual(garage.png, menu.png, "the garage looks like the menu");

  await tap("BackButton");
  await waitForControl("PlayButton");

  // Share hands the game's subject and text to the browser's share sheet (a stand-in records them).
  await page.evaluate(() => { navigator.share = async (data) => { window.sharedData = data; }; });
  await tap("ShareButton");
  await page.waitForFunction(() => !!window.sharedData, null, { timeout: 10000 });
  const shared = await page.evaluate(() => window.sharedData);
  const expected = await page.evaluate(() => ({ title: window.quorvel.value("ShareBtn", "subject"), text: window.quorvel.value("ShareBtn", "body") }));
  assert.ok(expected.text.length > 2, "the share button publishes its text");
  // Published values are written for people: texts in quotes.
  assert.equal(JSON.stringify(shared.title), expected.title);
  assert.equal(JSON.stringify(shared.text), expected.text);
  assert.deepEqual(pageErrors, []);
});

test("a setting changed by a tap survives a reload", async () => {
  await tap("SettingsButton");
  await tap("MuteButton");
  await waitForControl("SoundButton");
  assert.equal(await page.evaluate(() => localStorage.getItem("quorvel.Sound")), "0");

  await page.reload();
  await waitForScene("MainMenu");
  await tap("SettingsButton");
  // A store that forgot would start over with the sound on and show "Sound: on".
  await waitForControl("SoundButton");
  assert.equal(await page.evaluate(() => window.quorvel.rect("MuteButton")), null);
  await shot("settings-after-reload.png");
  assert.equal(await page.evaluate(() => localStorage.getItem("quorvel.Sound")), "0");
  assert.deepEqual(pageErrors, []);
});

// A finger pressed on `from`, moved in steps to `to` and lifted: real touch events, as a drag is.
async function drag(from, to, steps = 8) {
  const cdp = await context.newCDPSession(page);
  const at = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
  for (let i = 1; i <= steps; i++) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(i / steps) });
    await page.waitForTimeout(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const speed = () => page.evaluate(() => Number(window.quorvel.value("Locomotive", "speed")));

test("level 1 drives with the touch controls", async () => {
  await tap("CloseButton");  // the settings the last test left open
  await tap("PlayButton");
  await tap("SelectButton");
  await tap("Level1");
  await waitForScene("GamePlay");
  // The level opens with an interstitial: closed with a tap on its close control.
  await tap("ad:close");
  await waitGone("ad:close");
  await page.waitForFunction(() => window.quorvel.value("Locomotive", "speed") !== "", null, { timeout: 20000 });
  assert.equal(await speed(), 0, "the train stands before the player drives");
  await tap("EngineButton");
  await page.waitForFunction(() => window.quorvel.value("Locomotive", "engineOn") === "true", null, { timeout: 10000 });

  // Full throttle: the slider's top end, dragged from its middle.
  const throttle = await waitForControl("Throttle");
  await drag(centre(throttle), { x: centre(throttle).x, y: throttle.y + 2 });
  await page.waitForFunction(() => Number(window.quorvel.value("Locomotive", "throttle")) > 0.9, null, { timeout: 10000 });
  await page.waitForFunction(() => Number(window.quorvel.value("Locomotive", "speed")) > 5, null, { timeout: 20000 });
  const driving = await shot("level1-driving.png");
  assert.ok(driving.colours > 40, "the level's frame looks blank");

  // A phone with a keyboard attached: the kit's bindings work too (H sounds the horn while held).
  await page.keyboard.down("h");
  await page.waitForFunction(() => window.quorvel.value("Locomotive", "hornPlaying") === "true", null, { timeout: 10000 });
  await page.keyboard.up("h");

  // The page losing focus (another app, another tab) stops the game's time; coming back restarts it.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  await page.waitForFunction(() => window.quorvel.timeScale() === 0, null, { timeout: 10000 });
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await page.waitForFunction(() => window.quorvel.timeScale() === 1, null, { timeout: 10000 });

  // Held upright, the phone is asked to turn; sideways again, the game is back.
  const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  await page.setViewportSize({ width: 360, height: 640 });
  assert.equal(await turnShown(), true);
  await page.setViewportSize({ width: 640, height: 360 });
  assert.equal(await turnShown(), false);
  assert.deepEqual(pageErrors, []);
});

test("on a computer the mouse plays the same game", async () => {
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const p = await desk.newPage();
  const errors = [];
  p.on("pageerror", (e) => errors.push(String(e)));
  try {
    await p.goto(url);
    await p.waitForFunction(() => window.quorvel && document.body.dataset.game === "running" && window.quorvel.scene() === "MainMenu",
      null, { timeout: 60000, polling: 100 });
    // A fresh browser profile: a first launch again, the menu's Play on screen.
    await p.waitForFunction(() => !!window.quorvel.rect("PlayButton"), null, { timeout: 20000 });
    const r = await p.evaluate(() => window.quorvel.rect("PlayButton"));
    await p.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
    await p.waitForFunction(() => !!window.quorvel.rect("BackButton") && !window.quorvel.rect("PlayButton"), null, { timeout: 20000 });
    assert.equal(await p.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    assert.deepEqual(errors, []);
  } finally {
    await desk.close();
  }
});
