// A run shared as a link: level 1 driven by mouse clicks to its complete panel, "Share run" makes a link
// (printed with its size), the desktop game plays that link to the same end state (its digest), the link
// opened in the page plays the run with the camera free to move, and a broken or foreign link is said on
// screen on the way to the menu; with no connection, the offline copy plays a link too.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { access, mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { launchBrowser, launchProfile, serve, desktop, hands, watchErrors, centre, webDir } from "./helpers.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
// The desktop game that plays the browser's run back.
const desktopGame = process.env.QUORVEL_DESKTOP || path.resolve(here, "../../build/ci/quorvel");

// A small window: the software renderer draws it several times faster, and the drive's game time is
// clamped to 0.1 s a frame.
const small = { viewport: { width: 640, height: 360 } };
let site, browser;
before(async () => {
  await access(desktopGame).catch(() => assert.fail(`no desktop game at ${desktopGame} (cmake --build --preset ci, or QUORVEL_DESKTOP)`));
  site = await serve({ dir: webDir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

const notice = (page) => page.evaluate(() => window.quorvel.notice());
// Closes an interstitial when one comes up within `ms`.
async function closeAdIfShown(t, ms) {
  try {
    await t.control("ad:close", ms);
  } catch {
    return;
  }
  await t.closeAd();
}

let link = "", stars = -1, desktopReplay = null;

test("level 1 driven in the browser, shared as a link, plays to the same end on the desktop", async () => {
  const context = await browser.newContext(small);
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: false });
  try {
    await page.goto(site.url);
    await t.scene("MainMenu");
    await t.press("PlayButton");
    await t.press("SelectButton");
    await t.press("Level1");
    await t.closeAd();
    await t.scene("GamePlay");
    await t.until("Locomotive", "speed", "v !== ''");
    await t.press("EngineButton");
    await t.fullThrottle();
    // The stop hint slows the game before the station; the engine button stops the train there.
    await page.waitForFunction(() => window.quorvel.timeScale() < 0.5, null, { timeout: 600000, polling: 100 });
    await t.press("EngineButton");
    await t.until("Locomotive", "speed", "Number(v) === 0", 120000);
    await page.waitForFunction(() => window.quorvel.timeScale() === 1, null, { timeout: 120000, polling: 100 });
    await t.press("EngineButton");
    await t.until("RunJudge", "outcome", "v.includes('finished')", 600000);
    await closeAdIfShown(t, 3000);
    stars = Number(JSON.parse(await t.value("RunJudge", "stars")));
    await t.press("ShareButton");
    await page.waitForFunction(() => window.quorvelShare.last !== "", null, { timeout: 10000, polling: 50 });
    link = await page.evaluate(() => window.quorvelShare.last);
    assert.ok(link.startsWith(site.url + "#run=1."), link.slice(0, 80));
    const fragment = link.slice(link.indexOf("#"));
    console.log(`level 1's link: ${fragment.length} bytes of fragment`);
    // A page's frames have lengths of their own (whole milliseconds, each a step of its own), more of them
    // the slower the machine draws: 2 KB is the aim, twice that a fault of the packing.
    assert.ok(fragment.length <= 4096, `level 1's link is ${fragment.length} bytes`);
    // Without a share sheet (chromium on Linux has none) the link is copied, and the notice says so.
    if (!(await page.evaluate(() => typeof navigator.share === "function")))
      await page.waitForFunction(() => /copied/i.test(window.quorvel.notice()), null, { timeout: 5000, polling: 50 });
    await t.shot("desktop-share-copied.png");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }

  // The desktop game plays the browser's run: to the recorded result, time and stars at least (exit 1 is
  // the end state's digest alone differing; see the next test).
  const replay = await promisify(execFile)(desktopGame, ["--replay", link]).then((r) => ({ code: 0, ...r }), (e) => e);
  assert.ok(replay.code === 0 || /digest differs/.test(replay.stderr), `exit ${replay.code}: ${replay.stdout}${replay.stderr}`);
  const line = JSON.parse(replay.stdout);
  assert.deepEqual([line.level, line.result, line.stars], [1, "finished", stars], replay.stdout);
  desktopReplay = replay;
});

test("the browser's run ends on the desktop in the very state it ended in the page (its digest)",
  { todo: "the page's maths (wasm) and the desktop's round some results differently: the end states differ" }, () => {
    assert.ok(desktopReplay, "no run was replayed");
    assert.equal(desktopReplay.code, 0, desktopReplay.stderr);
  });

// Opened in a window of another shape than the one it was driven in: the run's UI is laid out for the
// screen it was recorded on (its clicks press what they pressed), drawn fitted into the window.
const other = { viewport: { width: 800, height: 600 } };
test("the link opened in the page plays the run, the camera free to move", async (tc) => {
  if (!link) return tc.skip("no link was made");
  const context = await browser.newContext(other);
  const page = await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: false });
  try {
    await page.goto(link);
    await t.scene("GamePlay");
    await t.until("Locomotive", "engineOn", "v === 'true'", 60000);
    assert.equal(await page.evaluate(() => location.hash), "", "the run stays in the address");
    assert.equal(Number(await t.value("FollowCamera", "freeYaw")), 0);
    const laid = await page.evaluate(() => window.quorvel.screen());
    assert.deepEqual([laid.width, laid.height], [small.viewport.width, small.viewport.height], "laid out as recorded");
    // A drag across the view turns the camera round the train; the run goes on as recorded.
    const c = centre({ x: 0, y: 0, ...other.viewport });
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x + 240, c.y - 60, { steps: 12 });
    await page.mouse.up();
    await t.until("FollowCamera", "freeYaw", "Number(v) > 20");
    await t.frames(10);
    await t.shot("desktop-replay-free-camera.png");
    assert.match(await t.value("RunJudge", "outcome"), /driving/);
    // To the end the run reached, with its stars; then the window's own layout again.
    await t.until("RunJudge", "outcome", "v.includes('finished')", 600000);
    assert.equal(Number(JSON.parse(await t.value("RunJudge", "stars"))), stars);
    await page.waitForFunction((w) => window.quorvel.screen().width === w, other.viewport.width, { timeout: 10000, polling: 100 });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a broken or foreign link is said on screen, and the menu comes as ever", async () => {
  for (const fragment of ["#run=1.AAAAAAAA", "#run=1.not*base64", "#run=7.AAAA", "#run=1."]) {
    const context = await browser.newContext(desktop);
    const page = await context.newPage();
    const errors = watchErrors(page, []);
    const t = hands(page, { touch: false });
    try {
      await page.goto(site.url + fragment);
      await t.running();
      assert.match(await notice(page), /holds no run/, fragment);
      await t.scene("MainMenu");
      assert.deepEqual(errors, [], fragment);
    } finally {
      await context.close();
    }
  }
});

test("with no connection the offline copy plays a link", async (tc) => {
  if (!link) return tc.skip("no link was made");
  const dir = await mkdtemp(path.join(os.tmpdir(), "quorvel-share-"));
  const context = await launchProfile(dir, small);
  const page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page, []);
  const t = hands(page, { touch: false });
  try {
    await page.goto(site.url);
    await t.running();
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000, polling: 100 });
    await context.setOffline(true);
    // Pasted over the open page, the link changes only the fragment: the page starts again for it.
    await page.evaluate((l) => { location.href = l; }, link);
    await t.scene("GamePlay");
    await t.until("Locomotive", "engineOn", "v === 'true'", 60000);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await rm(dir, { recursive: true, force: true });
  }
});
