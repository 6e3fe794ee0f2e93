// The web build in a real browser: headless Chromium (software WebGL) on the served page.
//   node browser_test.mjs --web build/web --ember build/release/src/ember --out DIR
// Needs playwright-core (scripts/web installs it into build/web-test/node_modules; the
// folder is EMBER_WEB_TEST_MODULES) and Debian's chromium. Exits 77 (skipped) without a
// web build. Screenshots are left in --out for a person to look at.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { chromiumArgs, loadChromium, startServer } from "./page_server.mjs";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) =>
    word.startsWith("--") ? [...pairs, [word.slice(2), all[i + 1]]] : pairs, []));
const web = args.web;
const out = args.out || "build/web-test/results";
if (!web || !fs.existsSync(path.join(web, "index.html"))) {
  console.log(`no web build in ${web} (scripts/web makes one): skipped`);
  process.exit(77);
}
const chromium = await loadChromium();
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

const server = await startServer(web);
const address = server.address;
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: chromiumArgs });

async function open(url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(address + url);
  return { context, page, errors };
}

// How a screenshot looks, measured in the page itself (the browser decodes the PNG).
// `boxes` name squares (centre x, y, half size) whose yellow-tick pixels are counted; `before`
// is an earlier screenshot to measure the change against.
async function pictureFigures(page, png, boxes = {}, before = null) {
  return page.evaluate(async ({ data, boxes, before }) => {
    async function pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext("2d");
      g.drawImage(bitmap, 0, 0);
      return { bitmap, px: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    }
    const { bitmap, px } = await pixels(data);
    let change = null;
    if (before) {
      const old = (await pixels(before)).px;
      let total = 0;
      for (let i = 0; i < px.length; i += 4)
        total += Math.abs(px[i] - old[i]) + Math.abs(px[i + 1] - old[i + 1]) +
          Math.abs(px[i + 2] - old[i + 2]);
      change = total / (px.length / 4) / 3;
    }
    let sum = 0, sumSq = 0, warm = 0, orange = 0, night = 0;
    const n = px.length / 4;
    for (let i = 0; i < px.length; i += 4) {
      const r = px[i], gr = px[i + 1], b = px[i + 2];
      const y = 0.2126 * r + 0.7152 * gr + 0.0722 * b;
      sum += y; sumSq += y * y;
      if (r > 220 && gr > 170 && b < 170) warm++;                    // flame and fire
      if (r > 180 && gr > 70 && gr < 130 && b < 60) orange++;          // the orange buttons
      if (b > r + 12 && b > gr && y < 60) night++;                     // the night sky's blue
    }
    const mean = sum / n;
    const ticks = {};
    for (const [name, [cx, cy, half]] of Object.entries(boxes)) {
      let count = 0;
      for (let y2 = cy - half; y2 <= cy + half; y2++)
        for (let x = cx - half; x <= cx + half; x++) {
          const i = (y2 * bitmap.width + x) * 4;
          if (px[i] > 200 && px[i + 1] > 140 && px[i + 2] < 120) count++;
        }
      ticks[name] = count;
    }
    return { width: bitmap.width, height: bitmap.height, mean,
      deviation: Math.sqrt(sumSq / n - mean * mean),
      warm: warm / n, orange: orange / n, night: night / n, ticks, change };
  }, { data: png.toString("base64"), boxes, before: before && before.toString("base64") });
}

async function shoot(page, name, boxes, before) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(out, name), png);
  return { png, ...(await pictureFigures(page, png, boxes, before)) };
}

try {
  // --- the main menu after start-up ----------------------------------------------------------
  {
    const { context, page, errors } = await open("");
    await page.waitForSelector("#started", { state: "attached", timeout: 30000 });
    const startup = await page.evaluate(() => performance.now());
    const detail = await page.evaluate(() => document.getElementById("started").textContent);
    console.log(`start-up to the first frame: ${Math.round(startup)} ms (${detail})`);
    await page.waitForTimeout(4000);  // the intro, then the main menu
    const menu = await shoot(page, "menu.png");
    console.log("menu:", JSON.stringify(menu));
    check(menu.deviation > 20, "the menu is not a blank picture");
    check(menu.night > 0.3, "the menu shows the night sky");
    check(menu.orange > 0.01, "the menu shows the orange Play button");
    check(await page.evaluate(() => document.getElementById("loading").classList.contains("done")),
      "the loading text is gone");
    check(errors.length === 0, `no page errors (${errors.join("; ")})`);

    // The mixer's sound starts at the first touch, click or key where the browser requires it.
    const sound = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
    const before = await sound();
    // Settings: battery saving and medium quality on, the page reloaded, both still there.
    await page.mouse.click(153, 60);            // "Inställningar"
    await page.waitForTimeout(2500);            // the panel slides in
    const after = await sound();
    // (Headless Chromium lets a page play at once, so only "running" after the click is sure.)
    check(after === "running",
      `the mixer plays through Web Audio after the first click (${before}, then ${after})`);
    await page.mouse.click(377, 354);           // "Spara batteri"
    await page.waitForTimeout(300);
    await page.mouse.click(564, 501);           // "Mellan"
    await page.waitForTimeout(1000);            // the settings are mirrored to IndexedDB
    await page.reload();
    await page.waitForSelector("#started", { state: "attached", timeout: 30000 });
    const stored = await page.evaluate(() =>
      new TextDecoder().decode(Module.FS.readFile("/persistent/settings.json")));
    fs.writeFileSync(path.join(out, "settings-after-reload.json"), stored);
    const values = JSON.parse(stored).values || {};
    check(values.saveBattery?.value === 1, "battery saving is stored across a reload");
    check(values.quality?.value === "Medium", "medium quality is stored across a reload");
    await page.waitForTimeout(4000);
    await page.mouse.click(153, 60);
    await page.waitForTimeout(2500);
    const panel = await shoot(page, "settings-after-reload.png",
      { battery: [377, 354, 14], medium: [564, 501, 14], high: [377, 501, 14] });
    const t = panel.ticks;  // the yellow ticks of the checked boxes
    check(t.battery > 20 && t.medium > 20 && t.high < 5,
      `the panel shows them after the reload (${JSON.stringify(t)})`);
    await context.close();
  }

  // --- a round played by the bot, against the desktop's round ----------------------------------
  {
    const { context, page, errors } = await open("?bot=steady&seconds=30&seed=1&quality=Medium");
    await page.waitForSelector("#started", { state: "attached", timeout: 30000 });
    await page.waitForTimeout(15000);
    const school = await shoot(page, "school.png");
    console.log("school:", JSON.stringify(school));
    check(school.deviation > 15, "the school is not a blank picture");
    check(school.warm > 0.002, "the flame and the fire show warm and bright");
    await page.waitForFunction(() => document.getElementById("sim")?.textContent, null,
      { timeout: 60000 });
    const line = await page.evaluate(() => document.getElementById("sim").textContent);
    fs.writeFileSync(path.join(out, "round.json"), line + "\n");
    console.log(`round: ${line}`);
    const round = JSON.parse(line);
    check(round.outcome === "timeout" && round.seed === 1 && round.bot === "steady",
      "the round is the steady bot's, given up after 30 s");
    check(round.distance > 50 && round.stats.frames === 1802, "the flame flew and every frame ran");
    if (args.ember) {
      const desktop = JSON.parse(execFileSync(args.ember,
        ["sim", "--rounds", "1", "--seed", "1", "--max-seconds", "30", "--json"]).toString());
      const keys = (o) => Object.keys(o).join(",") + "|" + Object.keys(o.stats).join(",");
      check(keys(round) === keys(desktop), "the same keys as `ember sim --json`");
      check(JSON.stringify(round) === JSON.stringify(desktop),
        "the same round as `ember sim` plays on the desktop");
    }
    check(errors.length === 0, `no page errors (${errors.join("; ")})`);
    await context.close();
  }

  // --- a phone held sideways, 2340x1080 at a pixel ratio of 3, played by touch ----------------
  {
    const phone = { viewport: { width: 780, height: 360 }, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true };
    const { context, page, errors } = await open("", phone);
    await page.waitForSelector("#started", { state: "attached", timeout: 30000 });
    await page.waitForTimeout(4000);
    const menu = await shoot(page, "phone-menu.png");
    check(menu.width === 2340 && menu.height === 1080, "the phone's picture is 2340x1080");
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return [c.width, c.height];
    });
    check(canvas[0] === 2340 && canvas[1] === 1080,
      `the canvas draws at the device's pixels (${canvas})`);
    check(menu.orange > 0.01, "the phone's menu shows the Play button");
    await page.touchscreen.tap(390, 313);        // "Spela"
    await page.waitForTimeout(2500);
    await page.touchscreen.tap(390, 180);        // skips the cutscene
    await page.waitForTimeout(6000);
    const waiting = await shoot(page, "phone-round-waiting.png", {}, menu.png);
    check(waiting.change > 10, `a tap on Play leaves the menu for the school (${waiting.change})`);
    const still = await shoot(page, "phone-round-still.png", {}, waiting.png);
    // One finger held lifts the flame and starts the round; a second finger fires the boost.
    const touch = await context.newCDPSession(page);
    const finger = (x, y, id) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 });
    await touch.send("Input.dispatchTouchEvent",
      { type: "touchStart", touchPoints: [finger(400, 200, 1)] });
    await page.waitForTimeout(1200);
    await touch.send("Input.dispatchTouchEvent",
      { type: "touchStart", touchPoints: [finger(400, 200, 1), finger(600, 200, 2)] });
    await page.waitForTimeout(300);
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(1000);
    const flying = await shoot(page, "phone-round.png", {}, still.png);
    check(still.change < 3 && flying.change > 10,
      `a held finger starts the flame flying: the school scrolls (${still.change} before, ` +
      `${flying.change} after)`);
    const upright = await browser.newContext({ ...phone, viewport: { width: 360, height: 780 } });
    const uprightPage = await upright.newPage();
    await uprightPage.goto(address);
    await uprightPage.waitForTimeout(1500);
    fs.writeFileSync(path.join(out, "phone-upright.png"), await uprightPage.screenshot());
    check(await uprightPage.evaluate(() =>
      getComputedStyle(document.getElementById("turn")).display !== "none"),
      "a phone held upright is asked to turn");
    check(errors.length === 0, `no page errors (${errors.join("; ")})`);
    await upright.close();
    await context.close();
  }
} catch (e) {
  console.log(`FAIL ${e.stack || e}`);
  failures++;
} finally {
  await browser.close();
  server.stop();
}
console.log(failures ? `${failures} check(s) failed` : "all checks passed");
process.exit(failures ? 1 : 0);
