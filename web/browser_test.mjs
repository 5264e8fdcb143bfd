// Plays the browser build in Debian's headless Chromium, against the page served
// on 127.0.0.1, and checks what a player would see:
//   - the page loads and the title is drawn; a click reaches the plant views;
//   - a recording (-P in the page's address) plays and leaves the crude unit's
//     window open over the views;
//   - a scenario saved in the page is still there after a reload: Load Old
//     lists it and loads it.
// Pictures are compared with the native headless game's screenshots of the same
// steps (the clock and the pointer may differ a little, so a small share of
// pixels may differ). Figures (start-up time, CPU while idle on the title) are
// printed; they are measured, not asserted.
//
//   node web/browser_test.mjs [--web build-web] [--native build] [--shots DIR]
//
// --web names the folder web/build.sh built, --native a native build folder
// (the barrelhaven program beside its data files). Needs `npm ci` in web/ once
// (playwright-core, which drives /usr/bin/chromium and never downloads one).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { cpuSeconds } from './proc_cpu.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const opts = { web: 'build-web', native: 'build', shots: '' };
for (let i = 2; i < process.argv.length; i += 2) {
  const k = process.argv[i].replace(/^--/, '');
  if (!(k in opts) || i + 1 >= process.argv.length) {
    console.error('usage: node web/browser_test.mjs [--web DIR] [--native DIR] [--shots DIR]');
    process.exit(2);
  }
  opts[k] = process.argv[i + 1];
}
const webDir = path.resolve(ROOT, opts.web);
const nativeDir = path.resolve(ROOT, opts.native);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bh-web-test-'));
const shots = opts.shots ? path.resolve(opts.shots) : path.join(work, 'shots');
fs.mkdirSync(shots, { recursive: true });
const CHROMIUM = process.env.BH_CHROMIUM || '/usr/bin/chromium';

let failures = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// --- PNG reading (8-bit RGB or RGBA, all five row filters) ---
function readPng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const px = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = row[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; x++) for (let k = 0; k < 3; k++) px[(y * width + x) * 3 + k] = cur[x * bpp + k];
    [prev, cur] = [cur, prev];
  }
  return { width, height, px };
}
// Share of pixels that differ between two pictures of one size (1 when the
// sizes differ), over the whole picture or the rectangle [x0, x1) × [y0, y1).
function difference(a, b, [x0, y0, x1, y1] = [0, 0, a.width, a.height]) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let n = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const i = y * a.width + x;
      if (a.px[3 * i] !== b.px[3 * i] || a.px[3 * i + 1] !== b.px[3 * i + 1] || a.px[3 * i + 2] !== b.px[3 * i + 2]) n++;
    }
  return n / ((x1 - x0) * (y1 - y0));
}
function colours(p) {
  const s = new Set();
  for (let i = 0; i < p.width * p.height; i++) s.add((p.px[3 * i] << 16) | (p.px[3 * i + 1] << 8) | p.px[3 * i + 2]);
  return s.size;
}

// --- Recordings, in the game's format (see tests/replays/make_replays.py) ---
const words = (...ws) => { const b = Buffer.alloc(2 * ws.length); ws.forEach((w, i) => b.writeUInt16LE(w & 0xffff, 2 * i)); return b; };
const key = (code, delay) => words(0x102, code, 1, delay);
const ALT_F = 0x2100, DOWN = 0x5000, ENTER = 13;
const LOAD_OLD = [key(ALT_F, 5), key(DOWN, 2), key(DOWN, 2), key(ENTER, 2)];

// --- The native game, for reference pictures ---
function native(dir, args, shot) {
  const r = spawnSync(path.join(nativeDir, 'barrelhaven'), ['--headless', '--no-title', ...args, '--screenshot', shot],
                      { cwd: dir, env: { ...process.env, BARRELHAVEN_DATA_PATH: nativeDir }, timeout: 120000 });
  // Quit (and so --ticks) ends with status 1, as the game always did.
  if ((r.status !== 0 && r.status !== 1) || !fs.existsSync(shot))
    throw new Error(`native run ${args.join(' ')} failed (${r.status}): ${r.stderr}`);
  return readPng(fs.readFileSync(shot));
}

// --- The page ---
const site = path.join(work, 'site');
fs.mkdirSync(site);
for (const f of ['barrelhaven.html', 'barrelhaven.js', 'barrelhaven.wasm', 'barrelhaven.data'])
  fs.copyFileSync(path.join(webDir, f), path.join(site, f));
for (const f of ['views.rec', 'refine.rec'])
  fs.copyFileSync(path.join(ROOT, 'tests/replays', f), path.join(site, f));

const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '-d', site],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => { out += d; const m = /port (\d+)/.exec(out); if (m) resolve(m[1]); });
  server.on('exit', () => reject(new Error('the web server did not start')));
});
const base = `http://127.0.0.1:${port}/barrelhaven.html`;

const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(work, 'profile-')), {
  executablePath: CHROMIUM, headless: true, viewport: { width: 1340, height: 1000 },
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const page = context.pages()[0] || await context.newPage();
const pageErrors = [];
page.on('pageerror', (e) => pageErrors.push(e.message));

async function open(query) {
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.bh && Module.bh.state.firstFrameAt > 0, null, { timeout: 60000 });
}
async function canvas(name) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const buf = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  fs.writeFileSync(path.join(shots, name + '.png'), buf);
  return readPng(buf);
}
async function ended() {
  await page.waitForFunction(() => Module.bh.state.ended && /Reload the page/.test(document.getElementById('status').textContent),
                             null, { timeout: 120000 });
}
const ref = (name) => path.join(work, name + '.png');

try {
  // The title, how long it takes, and what the page costs while it waits.
  await open('');
  const startMs = await page.evaluate(() => Module.bh.state.firstFrameAt);
  await page.waitForTimeout(1000);
  const title = await canvas('title');
  await page.screenshot({ path: path.join(shots, 'page_title.png') });
  check('the title is drawn', title.width === 640 && title.height === 480 && colours(title) > 8,
        `${title.width}x${title.height}, ${colours(title)} colours`);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const drawn = () => page.evaluate(() => Module.bh.state.frames);
  const f0 = await drawn(), t0 = await busy(), c0 = cpuSeconds(), w0 = Date.now();
  await page.waitForTimeout(10000);
  const wall = (Date.now() - w0) / 1000;
  const idleShare = (await busy() - t0) / wall, cpuShare = (cpuSeconds() - c0) / wall;
  const wasm = fs.statSync(path.join(webDir, 'barrelhaven.wasm')).size;
  const data = fs.statSync(path.join(webDir, 'barrelhaven.data')).size;
  console.log(`figure: page load to the title drawn ${startMs.toFixed(0)} ms; while idle on the title ` +
              `the page's main thread is busy ${(100 * idleShare).toFixed(2)} % of the time and the ` +
              `browser's processes use ${(100 * cpuShare).toFixed(1)} % of one core; ` +
              `the wasm is ${(wasm / 1024).toFixed(0)} KB, the data ${(data / 1024).toFixed(0)} KB`);
  const f1 = await drawn();
  check('the title waiting draws nothing', f1 === f0, `${f1 - f0} pictures drawn in 10 s`);

  // The picture fills the page and keeps its shape: whole steps when two fit,
  // otherwise the largest picture that fits.
  for (const [w, h] of [[1280, 900], [1340, 1000], [700, 400]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(300);
    const got = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { w: r.width, h: r.height, bar: document.getElementById('bar').offsetHeight };
    });
    let k = Math.min(w / 640, (h - got.bar) / 480);
    if (k >= 2) k = Math.floor(k);
    const want = [Math.floor(640 * k), Math.floor(480 * k)];
    check(`a ${w} x ${h} page shows the picture at ${want[0]} x ${want[1]}`,
          Math.abs(got.w - want[0]) <= 1 && Math.abs(got.h - want[1]) <= 1, `${got.w} x ${got.h}`);
  }
  await page.setViewportSize({ width: 1340, height: 1000 });
  await page.waitForTimeout(300);

  // A click leaves the title for the plant views.
  const box = await page.locator('#screen').boundingBox();
  // A click at (x, y) of the game's 640 x 480 picture.
  const clickAt = (x, y) => page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForTimeout(2000);
  // A player's first start shows how to begin beside the Crude Unit; a click
  // on the note closes it (the native reference runs headless, without it).
  await page.screenshot({ path: path.join(shots, 'page_first_start.png') });
  await clickAt(460, 300);
  await page.waitForTimeout(500);
  const views = await canvas('views');
  const viewsRef = native(work, ['--ticks', '20'], ref('views_ref'));
  const dv = difference(views, viewsRef);
  check('a click on the title shows the plant views', dv < 0.03 && difference(views, title) > 0.5,
        `${(100 * dv).toFixed(2)} % of pixels differ from the native game's views`);

  // The page has sound: the Options menu's Sound entry is enabled, as in the
  // native game (whose headless machine has a sound output too).
  await page.keyboard.press('Alt+o');
  await page.waitForTimeout(500);
  const options = await canvas('options');
  await page.keyboard.press('Escape');
  // A recording made today with sound (its rules record: today's rules, Sound enabled).
  fs.writeFileSync(path.join(work, 'options.rec'), Buffer.concat([words(0xC001, 0x8003), key(0x1800, 5)]));
  const optionsRef = native(work, ['-P', 'options.rec', '--ticks', '30'], ref('options_ref'));
  const dopt = difference(options, optionsRef, [56, 16, 200, 112]);
  check('the Options menu enables Sound in the page', dopt < 0.03,
        `${(100 * dopt).toFixed(2)} % of the menu's pixels differ from the native game's`);

  // A recording given in the address plays: the crude unit's window ends up open.
  fs.copyFileSync(path.join(ROOT, 'tests/replays/views.rec'), path.join(work, 'views.rec'));
  await open('?file=views.rec&arg=--no-title&arg=-P&arg=views.rec&arg=--quit-after-playback');
  await ended();
  const unit = await canvas('unit_window');
  await page.screenshot({ path: path.join(shots, 'page_unit_window.png') });
  const unitRef = native(work, ['-P', 'views.rec', '--quit-after-playback'], ref('unit_ref'));
  const du = difference(unit, unitRef);
  check('a recording plays in the page and opens the crude unit\'s window', du < 0.03 && difference(unit, viewsRef) > 0.05,
        `${(100 * du).toFixed(2)} % of pixels differ from the native game's playback`);

  // A scenario saved in the page survives a reload; Load Old lists it and loads it.
  await open('?file=refine.rec&arg=--no-title&arg=-P&arg=refine.rec&arg=--quit-after-playback');
  await ended();
  const saved = await page.evaluate(() => ({ files: FS.readdir('/save'), syncs: Module.bh.state.syncs, error: Module.bh.state.syncError }));
  check('the scenario saved in the page is stored', saved.files.includes('REFINE.dat') && saved.syncs > 0 && !saved.error,
        `${saved.files.filter((f) => f[0] !== '.').join(' ')}; ${saved.syncs} syncs`);
  await open('?arg=--no-title');
  const after = await page.evaluate(() => FS.readdir('/save'));
  check('the saved scenario is there after a reload', after.includes('REFINE.dat') && after.includes('barhav.dat'),
        after.filter((f) => f[0] !== '.').join(' '));

  const nwork = path.join(work, 'persist');
  fs.mkdirSync(nwork);
  fs.copyFileSync(path.join(ROOT, 'tests/replays/refine.rec'), path.join(nwork, 'refine.rec'));
  native(nwork, ['-P', 'refine.rec', '--quit-after-playback'], ref('refine_ref'));
  fs.writeFileSync(path.join(nwork, 'load_old.rec'), Buffer.concat(LOAD_OLD));
  fs.writeFileSync(path.join(nwork, 'load_old_enter.rec'), Buffer.concat([...LOAD_OLD, key(ENTER, 5)]));
  const listRef = native(nwork, ['-P', 'load_old.rec', '--ticks', '40'], ref('load_old_ref'));
  const loadedRef = native(nwork, ['-P', 'load_old_enter.rec', '--ticks', '50'], ref('loaded_ref'));

  await page.waitForTimeout(500);
  for (const k of ['Alt+f', 'ArrowDown', 'ArrowDown', 'Enter']) { await page.keyboard.press(k); await page.waitForTimeout(300); }
  await page.waitForTimeout(700);
  const list = await canvas('load_old');
  // The list's window alone, where one row is a small share of the screen.
  const dl = difference(list, listRef, [40, 190, 610, 290]);
  check('after the reload Load Old lists the saved scenario', dl < 0.03,
        `${(100 * dl).toFixed(2)} % of the list window's pixels differ from the native game's list`);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(800);
  // The clock ran since the reload, so the page asks before the running
  // refinery is thrown away; its "Load Old" button says yes. (The native
  // reference plays a recording made under the first rules: nothing asks.)
  await clickAt(240, 247);
  await page.waitForTimeout(1500);
  const loaded = await canvas('loaded');
  const dd = difference(loaded, loadedRef);
  check('Load Old loads it', dd < 0.03 && difference(loaded, list) > 0.005,
        `${(100 * dd).toFixed(2)} % of pixels differ from the native game's loaded scenario`);

  // A store that fails is reported to the player, and a later good save clears it.
  const save = async () => {
    for (const k of ['Alt+f', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) { await page.keyboard.press(k); await page.waitForTimeout(200); }
    await page.waitForTimeout(800);
  };
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  await page.evaluate(() => { window.realSyncfs = FS.syncfs; FS.syncfs = (populate, cb) => cb(new Error('the store is full')); });
  await save();
  const failed = await page.evaluate(() => { const s = document.getElementById('status'); return { text: s.textContent, bad: s.className }; });
  check('a failed store is reported on the page', failed.bad === 'bad' && /could not be stored/.test(failed.text), failed.text);
  // Then the newest scenario can be kept as a download, and one taken back.
  const offered = await page.evaluate(() => ({ keep: !!document.getElementById('keep'), take: !!document.getElementById('take') }));
  check('a refused store offers the scenario as a download and takes one back', offered.keep && offered.take,
        JSON.stringify(offered));
  const download = page.waitForEvent('download', { timeout: 10000 });
  await page.click('#keep');
  const kept = await download;
  check('the download is the newest scenario', /\.dat$/.test(kept.suggestedFilename()), kept.suggestedFilename());
  const upload = path.join(work, 'UPLOAD.dat');
  fs.writeFileSync(upload, fs.readFileSync(await kept.path()));
  await page.setInputFiles('#take', upload);
  await page.waitForFunction(() => FS.readdir('/save').includes('UPLOAD.dat'), null, { timeout: 10000 });
  check('an uploaded scenario is among the player\'s files', true);
  await page.evaluate(() => { FS.syncfs = window.realSyncfs; });
  await save();
  const healed = await page.evaluate(() => ({ text: document.getElementById('status').textContent, error: Module.bh.state.syncError,
                                              offer: !!document.getElementById('keep') }));
  check('the next good store clears the report', healed.text === '' && healed.error === '' && !healed.offer, healed.text);

  // Play the page kept when it went out of sight comes back after a reload:
  // start-up offers the autosave, newer than barhav.dat, before it plays on.
  await page.waitForTimeout(12000);  // more than a simulated hour at Normal
  const before = await canvas('before_hidden');
  const syncs = await page.evaluate(() => Module.bh.state.syncs);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => FS.readdir('/save').some((f) => /^autosave\d?\.dat$/.test(f)) && Module.bh.state.syncs > n,
                             syncs, { timeout: 20000 });
  await open('?arg=--no-title');
  await page.waitForTimeout(1500);
  const offer = await canvas('offer_after_reload');
  await page.screenshot({ path: path.join(shots, 'page_offer_after_reload.png') });
  const dq = difference(offer, before, [40, 176, 610, 300]);
  check('after a reload the page offers the play it kept when hidden', dq > 0.3,
        `${(100 * dq).toFixed(2)} % of the question's place changed`);

  // Shown in another site's frame (localhost is another origin than
  // 127.0.0.1), a click on the picture gives the game the keys.
  fs.writeFileSync(path.join(site, 'frame.html'),
    `<!doctype html><body style="margin:0"><iframe id="f" width="700" height="560" ` +
    `src="http://localhost:${port}/barrelhaven.html?arg=--no-title"></iframe></body>`);
  await page.goto(`http://127.0.0.1:${port}/frame.html`);
  const frame = await (await page.waitForSelector('#f')).contentFrame();
  await frame.waitForFunction(() => window.Module && Module.bh && Module.bh.state.firstFrameAt > 0, null, { timeout: 60000 });
  await page.waitForTimeout(1000);
  const fbox = await frame.locator('#screen').boundingBox();
  // The keys start with the outer page, as after a click on its own text.
  await page.mouse.click(10, 600);
  await page.evaluate(() => document.body.focus());
  // An empty place of the menu bar, right of its titles.
  await page.mouse.click(fbox.x + 440.5 * fbox.width / 640, fbox.y + 8.5 * fbox.height / 480);
  await page.waitForTimeout(300);
  const focused = await frame.evaluate(() => document.hasFocus() && document.activeElement === document.getElementById('screen'));
  await page.keyboard.press('Alt+o');
  await page.waitForTimeout(700);
  const furl = await frame.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const fbuf = Buffer.from(furl.slice(furl.indexOf(',') + 1), 'base64');
  fs.writeFileSync(path.join(shots, 'framed_options.png'), fbuf);
  const dframe = difference(readPng(fbuf), optionsRef, [56, 16, 200, 112]);
  check('inside another site\'s frame a click gives the game the keys', focused && dframe < 0.03,
        `focused ${focused}; ${(100 * dframe).toFixed(2)} % of the Options menu's pixels differ from the native game's`);

  // When the program has to stop, the page says why.
  await page.goto(base + '?arg=--no-title&arg=--open-unit&arg=Nope');
  await ended().catch(() => {});
  const why = await page.evaluate(() => { const s = document.getElementById('status'); return { text: s.textContent, bad: s.className }; });
  check('the page shows why the program stopped', why.bad === 'bad' && /No unit named "Nope"/.test(why.text), why.text);
  check('the page reported no script errors', pageErrors.length === 0, pageErrors.join('; '));
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  await context.close();
  server.kill();
}
console.log(`screenshots in ${shots}`);
if (failures) console.log(`${failures} check(s) failed`);
process.exit(failures ? 1 : 0);
