// Measures the page: load to the title drawn (the median of several loads,
// each with an empty cache) and, while the title waits, the CPU the page's
// main thread and all of the browser's processes use. Prints figures; asserts
// nothing.
//
//   node web/loadtime.mjs [--web build-web] [--loads 7] [--idle 10]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { cpuSeconds } from './proc_cpu.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const opts = { web: 'build-web', loads: '7', idle: '10' };
for (let i = 2; i + 1 < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const webDir = path.resolve(ROOT, opts.web);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bh-web-load-'));
for (const f of ['barrelhaven.html', 'barrelhaven.js', 'barrelhaven.wasm', 'barrelhaven.data'])
  fs.copyFileSync(path.join(webDir, f), path.join(work, f));

const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '-d', work],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve) => {
  let out = '';
  server.stdout.on('data', (d) => { out += d; const m = /port (\d+)/.exec(out); if (m) resolve(m[1]); });
});
const browser = await chromium.launch({
  executablePath: process.env.BH_CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const times = [];
  for (let i = 0; i < +opts.loads; i++) {
    const context = await browser.newContext({ viewport: { width: 1340, height: 1000 } });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${port}/barrelhaven.html`);
    await page.waitForFunction(() => window.Module && Module.bh && Module.bh.state.firstFrameAt > 0, null, { timeout: 60000 });
    times.push(await page.evaluate(() => Module.bh.state.firstFrameAt));
    if (i === +opts.loads - 1) {
      await page.waitForTimeout(1000);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const t0 = await busy(), c0 = cpuSeconds(), w0 = Date.now();
      await page.waitForTimeout(1000 * +opts.idle);
      const wall = (Date.now() - w0) / 1000;
      console.log(`idle on the title: main thread ${(100 * (await busy() - t0) / wall).toFixed(2)} %, ` +
                  `all browser processes ${(100 * (cpuSeconds() - c0) / wall).toFixed(1)} % of one core`);
    }
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`load to the title drawn: median ${times[times.length >> 1].toFixed(0)} ms ` +
              `(${times.map((t) => t.toFixed(0)).join(', ')})`);
  const size = (f) => (fs.statSync(path.join(work, f)).size / 1024).toFixed(0);
  console.log(`wasm ${size('barrelhaven.wasm')} KB, script ${size('barrelhaven.js')} KB, data ${size('barrelhaven.data')} KB`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
