// What the browser build costs, in Debian's Chromium (headless) on
// 127.0.0.1 (bench/web-cost.sh runs this and the desktop's idle cost beside
// it):
//   1. the download: each file and the total, raw and gzip;
//   2. from navigation to the loading window's first frame and to the main
//      window (its first frame shows the help page), with the files not
//      cached (a fresh browser context) and cached (the same context again,
//      through the service worker), and what the second visit fetched;
//   3. the main thread's time per pass of the game's loop during the
//      demonstration (p50, p99, max);
//   4. the CPU of the whole browser (every process, from /proc) over N
//      seconds of idle play, at 800x600 and 1920x1080 pages.
//
//   node bench/web-cost.js WEB_DIR DATA_DIR [--runs N] [--seconds N]
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const root = path.resolve(__dirname, "..");
const { chromium } = require(path.join(root, "tests/web/node_modules/playwright-core"));
const { serve } = require(path.join(root, "tests/web/server.js"));

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? Number(argv.splice(i, 2)[1]) : fallback;
};
const RUNS = option("--runs", 3);
const SECONDS = option("--seconds", 30);
const [webDir, dataDir] = argv;
if (!webDir || !dataDir) {
  console.error("usage: node bench/web-cost.js WEB_DIR DATA_DIR [--runs N] [--seconds N]");
  process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
};
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)] : NaN;
};
const fixed = (v, digits = 1) => (Number.isFinite(v) ? v.toFixed(digits) : "-");

// --- 1. the download -----------------------------------------------------------

function downloadTable() {
  const files = execFileSync("find", [webDir, "-type", "f", "!", "-name", "BUILD", "-printf", "%P\n"], { encoding: "utf8" })
    .trim().split("\n").sort();
  let raw = 0;
  let gz = 0;
  console.log("\n## 1. Download: every file of the build, raw and gzip (level 6, as servers send it)\n");
  console.log("| file | raw bytes | gzip bytes |");
  console.log("|---|---:|---:|");
  for (const f of files) {
    const body = fs.readFileSync(path.join(webDir, f));
    const packed = zlib.gzipSync(body, { level: 6 }).length;
    raw += body.length;
    gz += packed;
    console.log(`| ${f} | ${body.length.toLocaleString("en")} | ${packed.toLocaleString("en")} |`);
  }
  console.log(`| **total** | **${raw.toLocaleString("en")}** (${fixed(raw / 1048576, 2)} MiB) | **${gz.toLocaleString("en")}** (${fixed(gz / 1048576, 2)} MiB) |`);
}

// --- page helpers -----------------------------------------------------------------

// The game's picture of a region as raw RGB bytes, read by ImageMagick from
// the generated data (as the screen checks of the tests compare them).
// The region (x, y, w, h) of the canvas is compared with the picture's region
// at (rx, ry), by default the same place.
function reference(picture, x, y, w, h, rx = x, ry = y) {
  const bytes = execFileSync("convert", [path.join(dataDir, picture), "-crop", `${w}x${h}+${rx}+${ry}`, "+repage",
    "-depth", "8", "rgb:-"]);
  return { x, y, w, h, rgb: Buffer.from(bytes).toString("base64") };
}
const HELP = () => reference("Interface/Help/helpBG.jpg", 200, 120, 400, 300);
const MAIN = () => reference("Interface/MainWindow/bg_0_524.jpg", 620, 540, 70, 50, 620, 16);

// Installs, before the page's own scripts run, a watcher that notes the
// time (since navigation) of the first frame in which the canvas's region
// looks like the reference (normalised RMSE below 0.06).
async function watchFor(page, name, ref) {
  await page.addInitScript(({ name, ref }) => {
    const want = Uint8Array.from(atob(ref.rgb), (c) => c.charCodeAt(0));
    const look = () => {
      const canvas = document.getElementById("canvas");
      const context = canvas && window.Module && window.Module.raintreeContext;
      if (context) {
        const got = context.getImageData(ref.x, ref.y, ref.w, ref.h).data;
        let sum = 0;
        for (let i = 0, j = 0; i < got.length; i += 4, j += 3) {
          const dr = got[i] - want[j], dg = got[i + 1] - want[j + 1], db = got[i + 2] - want[j + 2];
          sum += dr * dr + dg * dg + db * db;
        }
        if (Math.sqrt(sum / (want.length)) / 255 < 0.06) {
          window["raintreeSeen_" + name] = performance.now();
          return;
        }
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, { name, ref });
}

async function waitForValue(page, expression, seconds) {
  await page.waitForFunction(expression, null, { timeout: seconds * 1000, polling: 50 });
  return page.evaluate(expression);
}

// From the help page over a new game to the main window in play: Enter
// closes the help page, the level map's OK (558, 522) the map.
async function toPlay(page) {
  const box = await page.locator("#canvas").boundingBox();
  const at = (gx, gy) => [box.x + ((gx + 0.5) * box.width) / 800, box.y + ((gy + 0.5) * box.height) / 600];
  await page.keyboard.press("Enter");
  await sleep(1500);
  await page.mouse.click(...at(558, 522));
  await sleep(1500);
  return at;
}

// Debian's chromium, found on PATH (or CHROMIUM).
const CHROMIUM = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();

function browserArgs() {
  return ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
}

// --- 2. start-up times -------------------------------------------------------------

async function startTimes(browser, server) {
  const cold = { first: [], main: [] };
  const warm = { first: [], main: [] };
  const fetched = [];
  for (let run = 0; run < RUNS; ++run) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    for (const [label, into] of [["cold", cold], ["warm", warm]]) {
      const page = await context.newPage();
      await watchFor(page, "help", HELP());
      const before = server.log.length;
      await page.goto(server.url);
      into.first.push(await waitForValue(page, () => window.Module && window.Module.raintreeFirstFrame, 60));
      into.main.push(await waitForValue(page, () => window.raintreeSeen_help, 60));
      if (label === "cold") {
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await sleep(500);
      } else {
        const asked = server.log.slice(before).filter((r) => r.path !== "/sw.js");
        fetched.push(asked.reduce((sum, r) => sum + r.bytes, 0) + " bytes in " + asked.length + " requests");
      }
      await page.close({ runBeforeUnload: true });
    }
    await context.close();
  }
  console.log(`\n## 2. Start-up on 127.0.0.1, ms from navigation (median of ${RUNS}; every run)\n`);
  console.log("| files | loading window's first frame | main window (help page) |");
  console.log("|---|---:|---:|");
  for (const [label, t] of [["not cached (first visit)", cold], ["cached (second visit, service worker)", warm]]) {
    console.log(`| ${label} | **${fixed(median(t.first), 0)}** (${t.first.map((v) => fixed(v, 0)).join(", ")}) | ` +
      `**${fixed(median(t.main), 0)}** (${t.main.map((v) => fixed(v, 0)).join(", ")}) |`);
  }
  console.log(`\nThe second visits fetched from the server (the service worker's own update check, sw.js, aside): ${fetched.join("; ")}.`);
}

// --- 3. frame time in the demonstration ----------------------------------------------

async function demoFrames(browser, server) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await watchFor(page, "help", HELP());
  await watchFor(page, "main", MAIN());
  await page.goto(server.url);
  await waitForValue(page, () => window.raintreeSeen_help, 60);
  await sleep(500);
  const at = await toPlay(page);
  await waitForValue(page, () => window.raintreeSeen_main, 30);
  await page.mouse.click(...at(752, 378));  // the demonstration's button
  await sleep(3000);
  await page.evaluate(() => window.Module.raintreeMeasurePasses());
  await sleep(SECONDS * 1000);
  const times = await page.evaluate(() => window.Module.raintreePassTimes.slice());
  await context.close();
  console.log(`\n## 3. Main thread per pass of the game's loop, demonstration, ${SECONDS} s, 800x600 page\n`);
  console.log("| passes | p50 ms | p99 ms | max ms | p99 share of the 20 ms frame |");
  console.log("|---:|---:|---:|---:|---:|");
  const p99 = quantile(times, 0.99);
  console.log(`| ${times.length} | ${fixed(quantile(times, 0.5), 2)} | **${fixed(p99, 2)}** | ${fixed(Math.max(...times), 2)} | **${fixed((100 * p99) / 20, 1)} %** |`);
}

// --- 4. idle CPU of the whole browser ---------------------------------------------

const TICKS = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim()) || 100;

// utime + stime (clock ticks) of every process below root (not root
// itself).
function treeTicks(rootPid) {
  const parent = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p)) if (p === rootPid) return true;
    return false;
  };
  const result = new Map();
  for (const [pid, t] of ticks) if (pid !== rootPid && inTree(pid)) result.set(pid, t);
  return result;
}

async function idleCpu(size) {
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: browserArgs() });
  const server = await serve(webDir);
  const context = await browser.newContext({ viewport: size });
  const page = await context.newPage();
  await watchFor(page, "help", HELP());
  await watchFor(page, "main", MAIN());
  await page.goto(server.url);
  await waitForValue(page, () => window.raintreeSeen_help, 60);
  await sleep(500);
  await toPlay(page);
  await waitForValue(page, () => window.raintreeSeen_main, 30);
  await sleep(8000);  // the drops fall and settle
  // The browser is this program's child; its own processes are below it.
  const pid = process.pid;
  const start = treeTicks(pid);
  const load = fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0];
  await sleep(SECONDS * 1000);
  const end = treeTicks(pid);
  let used = 0;
  for (const [p, t] of end) used += t - (start.get(p) || 0);
  await browser.close();
  server.server.close();
  return { percent: (100 * used) / TICKS / SECONDS, processes: end.size, load };
}

async function main() {
  downloadTable();
  const { server, url, log } = await serve(webDir);
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: browserArgs() });
  try {
    await startTimes(browser, { url, log });
    await demoFrames(browser, { url, log });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`\n## 4. Idle play: CPU of the whole browser, every process, ${SECONDS} s, % of one core\n`);
  console.log("| page | browser % | processes | load before |");
  console.log("|---|---:|---:|---:|");
  for (const size of [{ width: 800, height: 600 }, { width: 1920, height: 1080 }]) {
    const r = await idleCpu(size);
    console.log(`| ${size.width}x${size.height} | **${fixed(r.percent)}** | ${r.processes} | ${r.load} |`);
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
