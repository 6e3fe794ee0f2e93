// The web build served on 127.0.0.1 at a free port (web/serve.py), for the browser test and
// the web benchmark.
import { spawn } from "node:child_process";
import path from "node:path";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

export async function startServer(webDir) {
  const server = spawn("python3", [path.join(root, "web/serve.py"), "--directory", webDir,
    "--port", "0"], { env: { ...process.env, EMBER_SERVE_QUIET: "1" } });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { address, stop: () => server.kill() };
}

// playwright-core from the folder scripts/web installs it in.
export async function loadChromium() {
  const { createRequire } = await import("node:module");
  const modules = process.env.EMBER_WEB_TEST_MODULES || path.join(root, "build/web-test/node_modules");
  return createRequire(path.resolve(modules) + "/")("playwright-core").chromium;
}

// Software WebGL (SwiftShader): no graphics card needed.
// The browser's rule for sound as a visitor's browser has it: none before the first touch.
export const chromiumArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--use-gl=angle", "--autoplay-policy=user-gesture-required"];
