// Measures build-web/varn.html in headless Chromium: load to the first presented frame, and how
// busy an idle page keeps the main thread (DevTools Performance metrics) and how often it wakes.
// Usage: node scripts/measure_web.mjs VARN_HTML [LOADS] [IDLE_RUNS]. Prints medians.
import path from "node:path";
import { pathToFileURL } from "node:url";

import { Browser, sleep } from "../tests/web/cdp.mjs";

const html = path.resolve(process.argv[2] ?? "build-web/varn.html");
const loads = Number(process.argv[3] ?? 9);
const idleRuns = Number(process.argv[4] ?? 3);
const url = pathToFileURL(html).href;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function load(browser) {
  const tab = await browser.newPage(800, 600);
  await tab.navigate(url);
  await tab.waitFor("window.Module && Module.varnFrames > 0 && Module.varnWake != null", "the first frame");
  return tab;
}

const metric = (metrics, name) => metrics.find((m) => m.name === name).value;

const browser = await Browser.launch();
try {
  const first = [];
  for (let i = 0; i < loads; ++i) {
    const tab = await load(browser);
    first.push(await tab.evaluate("Module.varnFirstFrame"));
    await tab.send("Page.close");
  }
  console.log(`load to the first presented frame: median ${median(first).toFixed(1)} ms ` +
    `(${loads} loads, ${Math.min(...first).toFixed(1)} .. ${Math.max(...first).toFixed(1)})`);

  // Idle on the main screen, and waiting for a key in name entry (the first list row clicked).
  for (const [what, row] of [["main screen", null], ["name entry", 70]]) {
    const busy = [], wakes = [];
    for (let i = 0; i < idleRuns; ++i) {
      const tab = await load(browser);
      if (row !== null) {
        const at = await tab.evaluate(`(() => { const r = Module.varnCanvas.getBoundingClientRect();
          return [r.left + 100.5 * r.width / 640, r.top + ${row + 0.5} * r.width / 640]; })()`);
        for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
          await tab.send("Input.dispatchMouseEvent", { type, x: at[0], y: at[1], button: "left", clickCount: 1 });
        }
      }
      await tab.send("Performance.enable", { timeDomain: "timeTicks" });
      await sleep(1000);
      const before = (await tab.send("Performance.getMetrics")).metrics;
      const wakesBefore = await tab.evaluate("Module.varnWakes");
      await sleep(10000);
      const after = (await tab.send("Performance.getMetrics")).metrics;
      const wakesAfter = await tab.evaluate("Module.varnWakes");
      const seconds = metric(after, "Timestamp") - metric(before, "Timestamp");
      busy.push((metric(after, "TaskDuration") - metric(before, "TaskDuration")) / seconds * 100);
      wakes.push((wakesAfter - wakesBefore) / seconds);
      await tab.send("Page.close");
    }
    console.log(`idle main thread busy, ${what}: median ${median(busy).toFixed(3)} % over 10 s ` +
      `(${idleRuns} runs: ${busy.map((b) => b.toFixed(3)).join(", ")}); ` +
      `wakes: median ${median(wakes).toFixed(2)} per second`);
  }
} finally {
  await browser.close();
}
