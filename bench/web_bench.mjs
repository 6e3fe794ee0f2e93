// The web build's speed in headless Chromium on software WebGL, pinned to two cores as a
// modest phone has: start-up to the first frame (the main menu) and the frame rate of the
// steady bot's round at each quality, 1280x720, as medians of --runs runs.
//   node bench/web_bench.mjs [--web build/web] [--cores 2,3] [--runs 3] [--seconds 15]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { chromiumArgs, loadChromium, startServer } from "../tests/web/page_server.mjs";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) =>
    word.startsWith("--") ? [...pairs, [word.slice(2), all[i + 1]]] : pairs, []));
const web = args.web || "build/web";
const cores = args.cores || "2,3";
const runs = Number(args.runs || 3);
const seconds = Number(args.seconds || 15);
if (!/^[0-9,-]+$/.test(cores)) throw new Error("--cores takes a CPU list such as 2,3");

const pinned = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "ember-web-bench-")), "chromium");
fs.writeFileSync(pinned, `#!/bin/sh\nexec taskset -c ${cores} /usr/bin/chromium "$@"\n`,
  { mode: 0o755 });
const chromium = await loadChromium();
const server = await startServer(web);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function once(url, read) {
  const browser = await chromium.launch({ executablePath: pinned, args: chromiumArgs });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    await page.goto(server.address + url);
    return await read(page);
  } finally {
    await browser.close();
  }
}

const startups = [];
for (let i = 0; i < runs; i++)
  startups.push(await once("", async (page) => {
    await page.waitForSelector("#started", { state: "attached", timeout: 30000 });
    return page.evaluate(() => performance.now());
  }));
console.log(`start-up to the first frame: median ${Math.round(median(startups))} ms ` +
  `(${startups.map(Math.round).join(", ")})`);

for (const quality of ["Ultra", "Medium", "Low"]) {
  const fps = [], ms = [];
  for (let i = 0; i < runs; i++) {
    const [f, m] = await once(`?bot=steady&seed=1&seconds=${seconds}&quality=${quality}`,
      async (page) => {
        await page.waitForFunction(() => document.getElementById("fps")?.textContent, null,
          { timeout: (seconds + 60) * 1000 });
        return page.evaluate(() => [Number(document.getElementById("fps").textContent),
          Number(document.getElementById("frame-ms").textContent)]);
      });
    fps.push(f);
    ms.push(m);
  }
  console.log(`${quality.padEnd(6)} median ${median(fps).toFixed(1)} fps ` +
    `(${fps.map((f) => f.toFixed(1)).join(", ")}), the game's part of a frame ` +
    `${median(ms).toFixed(2)} ms`);
}
server.stop();
