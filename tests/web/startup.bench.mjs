// How soon the page shows its first frame: one first visit (which fills the offline copy), then
// repeat visits served from that copy, each with the page's own start-up marks (ms since the
// navigation began) and their medians. Prints figures only; run by `scripts/web --bench [VISITS]`.
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { launchProfile, serve, phone, hands, webDir } from "./helpers.mjs";

const visits = Number(process.argv[2] || 5);
const order = ["js", "wasm", "data", "runtime", "main", "context", "game", "renderer", "drawn", "firstFrame"];
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const site = await serve({ dir: webDir });
const profile = await mkdtemp(path.join(os.tmpdir(), "quorvel-bench-"));
const context = await launchProfile(profile, phone);
try {
  const page = context.pages()[0] || await context.newPage();
  const t = hands(page, { touch: true });
  const marks = async () => {
    await t.running();
    return page.evaluate(() => window.quorvel.startup());
  };
  const line = (m) => order.filter((k) => m[k] !== undefined).map((k) => `${k} ${m[k]}`).join(", ");
  await page.goto(site.url);
  console.log(`first visit:  ${line(await marks())}`);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000, polling: 100 });
  const repeats = [];
  for (let i = 0; i < visits; i++) {
    await page.reload();
    repeats.push(await marks());
    console.log(`repeat ${i + 1}:     ${line(repeats[i])}`);
  }
  const mid = Object.fromEntries(order.filter((k) => repeats.every((m) => m[k] !== undefined))
    .map((k) => [k, median(repeats.map((m) => m[k]))]));
  console.log(`median of ${visits}: ${line(mid)} (first frame target 300 ms)`);
} finally {
  await context.close();
  await site.close();
  await rm(profile, { recursive: true, force: true });
}
