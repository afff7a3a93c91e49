// The browser build played in Debian's Chromium (headless), driven by
// playwright-core, at two page sizes, the way a player would:
//
//   1. the page loads without a console error;
//   2. the loading window, then the help page, the level map and the first
//      filling of the field;
//   3. a click on a top drop at its scaled place: the score reads 1;
//   4. Right and Enter send another drop;
//   5. a touch tap sends a third;
//   6. the tab is closed and the game opened again: it is restored;
//   7. offline, a reload still starts the game and it plays;
//   8. the page's audio context runs after the first click (suspended
//      before any input, as a player's browser starts it);
//   9. music plays: the page's sound output is heard through four quiet
//      seconds of play, not only in the blips of the sound effects;
//  10. a game pad (the browser's Gamepad API, given a pad the way a
//      browser reports one) sends a drop with Right and A;
// and once, at 800x600, a browser that refuses storage: the game plays on
// and the page and the console say why.
//
//   node tests/web/web-test.js WEB_DIR DATA_DIR SHOTS_DIR
//
// WEB_DIR is scripts/build-web.sh's folder, DATA_DIR the native build's
// _800 (the pictures the screen checks compare with), SHOTS_DIR where a
// screenshot of the page at each step goes (SHOTS_DIR/800x600/03-click.png,
// ...). CHROMIUM names the browser (default: chromium on PATH). Prints
// "ok"/"FAIL" per step and "N passed, N failed" at the end; exit status 0
// when every step passed at both sizes.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("./server.js");

const [webDir, dataDir, shotsDir] = process.argv.slice(2);
if (!webDir || !dataDir || !shotsDir) {
  console.error("usage: node web-test.js WEB_DIR DATA_DIR SHOTS_DIR");
  process.exit(2);
}

const GAME_W = 800;
const GAME_H = 600;
// The game's places (scripts/screens.sh has the same): the level map's OK,
// the field's cells, the cloud.
const MAP_OK = [558, 522];
const FIELD_TOP = 210;
const CELL_W = 45;
const CELL_H = 35;
const CLOUD = [285, 90];
const COLUMNS = 11;  // the first level's field

const PROBE = path.join(__dirname, "screen-probe.sh");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

class StepFailed extends Error {}

// One page size's run: its own browser context (storage, service worker),
// its own screenshots and probe pictures.
class SizeRun {
  constructor(browser, url, size, folder = `${size.width}x${size.height}`) {
    this.browser = browser;
    this.url = url;
    this.size = size;
    this.name = `${size.width}x${size.height}`;
    this.shots = path.join(shotsDir, folder);
    this.work = path.join(this.shots, "probe");
    fs.rmSync(this.shots, { recursive: true, force: true });
    fs.mkdirSync(this.work, { recursive: true });
    this.consoleErrors = [];
    this.results = [];
  }

  async openPage() {
    const page = await this.context.newPage();
    page.on("console", (message) => {
      if (message.type() === "error") this.consoleErrors.push(message.text());
    });
    page.on("pageerror", (error) => this.consoleErrors.push("page error: " + error.message));
    this.page = page;
    return page;
  }

  // --- the canvas and the screen checks ---

  // The canvas's own 800 x 600 pixels as a PNG file.
  async picture(name) {
    const url = await this.page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
    const file = path.join(this.work, name + ".png");
    fs.writeFileSync(file, Buffer.from(url.split(",")[1], "base64"));
    return file;
  }

  probe(check, file, ...args) {
    try {
      const out = execFileSync(PROBE, [dataDir, this.work, check, file, ...args.map(String)], { encoding: "utf8" });
      return { ok: true, out: out.trim() };
    } catch (e) {
      return { ok: false, out: String(e.stdout || "").trim() };
    }
  }

  async waitFor(check, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const file = await this.picture("wait");
      if (this.probe(check, file).ok) return file;
      await sleep(250);
    }
    return null;
  }

  // Page coordinates of a game pixel: the canvas is scaled by the page.
  async toPage(gx, gy) {
    const box = await this.page.locator("#canvas").boundingBox();
    return [box.x + ((gx + 0.5) * box.width) / GAME_W, box.y + ((gy + 0.5) * box.height) / GAME_H];
  }

  async click(gx, gy) {
    const [x, y] = await this.toPage(gx, gy);
    await this.page.mouse.click(x, y);
  }

  async tap(gx, gy) {
    const [x, y] = await this.toPage(gx, gy);
    await this.page.touchscreen.tap(x, y);
  }

  // Closes what opens by itself over the main window (the help page with
  // Enter, the level map with its OK) until the main window shows alone.
  async toMainWindow(seconds, seen) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const file = await this.picture("to-main");
      if (this.probe("is_help_page", file).ok) {
        seen.add("help");
        await this.page.keyboard.press("Enter");
      } else if (this.probe("is_level_map", file).ok) {
        seen.add("map");
        await this.click(...MAP_OK);
      } else if (this.probe("is_main_window", file).ok) {
        return true;
      }
      await sleep(400);
    }
    return false;
  }

  // The row of the top drop of every column once the falling drops have
  // settled (the same three looks in a row).
  async settledRows(seconds) {
    let previous = "";
    let same = 0;
    let rows = "";
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      rows = this.probe("top_rows", await this.picture("rows"), COLUMNS).out;
      if (rows === previous && !rows.includes("-1") && rows !== "") {
        if (++same >= 2) return rows.split(/\s+/).map(Number);
      } else {
        same = 0;
      }
      previous = rows;
      await sleep(500);
    }
    throw new StepFailed(`the field did not settle (top rows: ${rows})`);
  }

  async score() {
    const digit = this.probe("score_digit", await this.picture("score")).out;
    return digit === "" ? NaN : Number(digit);
  }

  // Tries act() (one way of sending a drop, given the try's number) until
  // the score passes from; a try may come while a drop flies, before the
  // player's turn, or pick a drop that does not fit the tree. When a round
  // of the columns brought nothing, new drops come from the cloud.
  async sendDrop(from, act) {
    let fruitless = 0;
    for (let attempt = 0; attempt < 40; ++attempt) {
      await act(attempt);
      await sleep(1200);
      const now = await this.score();
      if (now > from) return now;
      if (++fruitless > COLUMNS) {
        await this.click(...CLOUD);
        await sleep(3000);
        fruitless = 0;
      }
    }
    throw new StepFailed(`the score stayed at ${from}`);
  }

  cellCentre(column, row) {
    const left = (570 - CELL_W * COLUMNS) / 2;
    return [left + CELL_W * column + CELL_W / 2, FIELD_TOP + CELL_H * row + CELL_H / 2];
  }

  // The page's sound output over `seconds`: SDL's audio node is listened
  // to through an analyser beside the speakers. Returns the share of tenth
  // seconds louder than -50 dBFS and the loudest tenth in dBFS.
  async listen(seconds) {
    return this.page.evaluate(async (seconds) => {
      const sdl = window.Module && window.Module.SDL2;
      if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return null;
      const analyser = sdl.audioContext.createAnalyser();
      analyser.fftSize = 2048;
      sdl.audio.scriptProcessorNode.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let heard = 0;
      let loudest = -Infinity;
      const windows = Math.round(seconds * 10);
      for (let i = 0; i < windows; ++i) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        analyser.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const v of samples) sum += v * v;
        const db = 10 * Math.log10(sum / samples.length + 1e-20);
        if (db > -50) heard++;
        loudest = Math.max(loudest, db);
      }
      sdl.audio.scriptProcessorNode.disconnect(analyser);
      return { share: heard / windows, loudest };
    }, seconds);
  }

  // A standard game pad, reported the way a browser reports one: the
  // navigator lists it and the window hears "gamepadconnected". Its
  // buttons are then pressed by changing its state and its timestamp, as a
  // browser does between two polls.
  async connectPad() {
    await this.page.evaluate(() => {
      const buttons = [];
      for (let i = 0; i < 17; ++i) buttons.push({ pressed: false, touched: false, value: 0 });
      const pad = {
        id: "Virtual pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)",
        index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons,
      };
      window.testPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
      const event = new Event("gamepadconnected");
      Object.defineProperty(event, "gamepad", { value: pad });
      window.dispatchEvent(event);
    });
  }

  async padButton(button, down) {
    await this.page.evaluate(([button, down]) => {
      const pad = window.testPad;
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp = performance.now();
    }, [button, down]);
  }

  async padPress(button) {
    await this.padButton(button, true);
    await sleep(150);
    await this.padButton(button, false);
    await sleep(150);
  }

  async audioState() {
    return this.page.evaluate(() => {
      const sdl = window.Module && window.Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
    });
  }

  // --- the steps ---

  async step(number, name, run) {
    const label = `${this.name} ${number} ${name}`;
    let note = "";
    let ok = true;
    try {
      note = (await run()) || "";
    } catch (e) {
      ok = false;
      note = e instanceof StepFailed ? e.message : e.stack || String(e);
    }
    const shot = path.join(this.shots, `${String(number).padStart(2, "0")}-${name}.png`);
    try {
      await this.page.screenshot({ path: shot });
    } catch (e) {
      note += ` (no screenshot: ${e.message})`;
    }
    console.log(`${ok ? "ok  " : "FAIL"} ${label}${note ? ": " + note : ""}`);
    this.results.push(ok);
    if (!ok) throw new StepFailed(label);
  }

  async run() {
    this.context = await this.browser.newContext({ viewport: this.size, hasTouch: true });
    try {
      await this.steps();
    } catch (e) {
      if (!(e instanceof StepFailed)) throw e;
    } finally {
      await this.context.close();
    }
    // Steps never reached count as failed.
    while (this.results.length < 10) this.results.push(false);
    return this.results;
  }

  async steps() {
    let score = 0;
    let audioBefore = "";
    const seen = new Set();

    await this.step(1, "load", async () => {
      await this.openPage();
      await this.page.goto(this.url);
      await this.page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 60000 });
      const box = await this.page.locator("#canvas").boundingBox();
      const scale = Math.min(this.size.width / GAME_W, this.size.height / GAME_H);
      const want = { x: (this.size.width - GAME_W * scale) / 2, y: (this.size.height - GAME_H * scale) / 2 };
      if (Math.abs(box.width - GAME_W * scale) > 1 || Math.abs(box.height - GAME_H * scale) > 1 ||
          Math.abs(box.x - want.x) > 1 || Math.abs(box.y - want.y) > 1) {
        throw new StepFailed(`the picture is ${box.width}x${box.height} at ${box.x},${box.y}`);
      }
      if (this.consoleErrors.length > 0) throw new StepFailed("console errors: " + this.consoleErrors.join(" | "));
      return `the picture ${box.width}x${box.height} at ${box.x},${box.y}, no console error`;
    });

    await this.step(2, "screens", async () => {
      if (!(await this.waitFor("is_loading_screen", 30))) throw new StepFailed("no loading window");
      await this.page.screenshot({ path: path.join(this.shots, "02a-loading.png") });
      // Headless Chromium lets a page's audio run without a gesture: the
      // context is put back into the state a player's browser starts it
      // in, before any input, so that the first input must wake it.
      audioBefore = await this.page.evaluate(async () => {
        const sdl = window.Module && window.Module.SDL2;
        if (!sdl || !sdl.audioContext) return "none";
        await sdl.audioContext.suspend();
        return sdl.audioContext.state;
      });
      if (!(await this.waitFor("is_help_page", 30))) throw new StepFailed("no help page after the loading window");
      await this.page.screenshot({ path: path.join(this.shots, "02b-help.png") });
      if (!(await this.toMainWindow(30, seen)) || !seen.has("map")) {
        throw new StepFailed(`the main window did not come (seen: ${[...seen].join(", ")})`);
      }
      const rows = await this.settledRows(30);
      return `loading window, help page, level map, drops settled (top rows ${rows.join(" ")})`;
    });

    await this.step(3, "click", async () => {
      const rows = await this.settledRows(30);
      const column = 5;
      score = await this.sendDrop(0, async () => this.click(...this.cellCentre(column, rows[column])));
      if (score !== 1) throw new StepFailed(`the score reads ${score}`);
      return `the top drop of column ${column} clicked at its scaled place: the score reads 1`;
    });

    await this.step(8, "audio", async () => {
      const after = await this.audioState();
      if (audioBefore !== "suspended" || after !== "running") {
        throw new StepFailed(`audio context before the first click: ${audioBefore}, after: ${after}`);
      }
      return `audio context ${audioBefore} before the first click, ${after} after it`;
    });

    await this.step(9, "music", async () => {
      await this.settledRows(30);
      const heard = await this.listen(4);
      if (!heard) throw new StepFailed("the page has no SDL audio node to listen to");
      if (heard.share < 0.9) {
        throw new StepFailed(`sound in ${Math.round(heard.share * 100)} % of the tenths, loudest ${heard.loudest.toFixed(1)} dBFS`);
      }
      return `sound in ${Math.round(heard.share * 100)} % of 40 tenths of quiet play, loudest ${heard.loudest.toFixed(1)} dBFS`;
    });

    await this.step(4, "keys", async () => {
      const from = score;
      score = await this.sendDrop(from, async () => {
        await this.page.keyboard.press("ArrowRight");
        await sleep(150);
        await this.page.keyboard.press("Enter");
      });
      return `Right and Enter: the score went from ${from} to ${score}`;
    });

    await this.step(5, "touch", async () => {
      const from = score;
      const rows = await this.settledRows(30);
      score = await this.sendDrop(from, async (attempt) => {
        const column = attempt % COLUMNS;
        await this.tap(...this.cellCentre(column, rows[column]));
      });
      return `a tap: the score went from ${from} to ${score}`;
    });

    await this.step(10, "pad", async () => {
      const from = score;
      await this.connectPad();
      await sleep(500);
      // The standard layout's d-pad right is button 15, A is button 0.
      score = await this.sendDrop(from, async () => {
        await this.padPress(15);
        await this.padPress(0);
      });
      return `a pad's Right and A: the score went from ${from} to ${score}`;
    });

    await this.step(6, "reopen", async () => {
      const saved = score;
      // The offline copy must be complete before the network goes (step 7).
      await this.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await this.page.close({ runBeforeUnload: true });
      await this.openPage();
      await this.page.goto(this.url);
      if (!(await this.waitFor("is_loading_screen", 30))) throw new StepFailed("no loading window");
      const again = new Set();
      if (!(await this.toMainWindow(40, again))) throw new StepFailed("the main window did not come");
      await sleep(1500);
      const restored = await this.score();
      if (restored !== saved) throw new StepFailed(`the score reads ${restored}, not the ${saved} of the closed tab`);
      return `the game came back with the score ${restored} (over it: ${[...again].join(", ") || "nothing"})`;
    });

    await this.step(7, "offline", async () => {
      await this.context.setOffline(true);
      await this.page.reload();
      await this.page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 60000 });
      if (!(await this.waitFor("is_loading_screen", 30))) throw new StepFailed("no loading window offline");
      if (!(await this.toMainWindow(40, new Set()))) throw new StepFailed("the main window did not come offline");
      const from = await this.score();
      const rows = await this.settledRows(30);
      score = await this.sendDrop(from, async (attempt) => {
        const column = (attempt + 3) % COLUMNS;
        await this.click(...this.cellCentre(column, rows[column]));
      });
      return `offline: started, and a click sent a drop (score ${from} to ${score})`;
    });
  }
}

// A browser whose IndexedDB refuses every request (a private window, a
// full disk): the help page still comes, and the page and the console say
// that the progress will not be kept.
async function storageRefused(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const run = new SizeRun(browser, url, { width: 800, height: 600 }, "storage-refused");
  run.context = context;
  let ok = true;
  let note = "";
  try {
    const page = await run.openPage();
    await page.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException("The user denied permission to access the database.", "SecurityError");
      };
    });
    await page.goto(url);
    if (!(await run.waitFor("is_help_page", 45))) throw new StepFailed("no help page without storage");
    const notice = await page.locator("#notice").textContent();
    const told = run.consoleErrors.filter((e) => e.includes("storage refused"));
    if (!(await page.locator("#notice").isVisible()) || !notice.includes("denied")) {
      throw new StepFailed(`the page does not say why: '${notice}'`);
    }
    if (told.length === 0) throw new StepFailed("the console does not say why");
    note = `the help page came; the page says: ${notice}`;
  } catch (e) {
    ok = false;
    note = e instanceof StepFailed ? e.message : e.stack || String(e);
  }
  try {
    await run.page.screenshot({ path: path.join(run.shots, "storage-refused.png") });
  } catch (e) {
    note += " (no screenshot)";
  }
  await context.close();
  console.log(`${ok ? "ok  " : "FAIL"} 800x600 storage refused: ${note}`);
  return ok;
}

async function main() {
  const { server, url, log } = await serve(webDir);
  const args = [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    // Sound waits for a click or a key, as in a browser with default settings.
    "--autoplay-policy=user-gesture-required",
  ];
  const browser = await chromium.launch({ executablePath: findChromium(), args, headless: true });
  let passed = 0;
  let failed = 0;
  try {
    for (const size of [{ width: 800, height: 600 }, { width: 1920, height: 1080 }]) {
      const results = await new SizeRun(browser, url, size).run();
      passed += results.filter((r) => r).length;
      failed += results.filter((r) => !r).length;
    }
    if (await storageRefused(browser, url)) {
      passed++;
    } else {
      failed++;
    }
  } finally {
    await browser.close();
    server.close();
  }
  const bytes = log.reduce((sum, r) => sum + r.bytes, 0);
  console.log(`web-test: the server sent ${log.length} responses, ${bytes} bytes; screenshots in ${shotsDir}`);
  console.log(`web-test: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
