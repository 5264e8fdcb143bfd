// The page's side of the web host (src/host/web/web_host.cpp): the canvas, the
// browser's input, the player's files in the browser's store, the page's
// status line. Emscripten puts this in front of the generated code.
Module.bh = (function () {
  'use strict';
  const SAVE_DIR = '/save';
  const events = [];     // queued input: [kind, a, b, c, d]
  let wakeWaiter = null; // resolves the program's current wait
  let aspect = 480, frameW = 640, frameH = 480;
  let ctx = null;
  const state = { frames: 0, firstFrameAt: 0, syncs: 0, syncError: '', ended: false };

  function canvas() { return document.getElementById('screen'); }
  function status(text, bad) {
    const el = document.getElementById('status');
    if (!el) return;
    el.textContent = text;
    el.className = bad ? 'bad' : '';
  }

  // --- Picture ---
  // The picture fills as much of the page as it can and keeps its shape:
  // whole steps of device pixels (crisp) when at least two fit, otherwise
  // the largest picture that fits, also below one step on a small page.
  function scaleFor(width, height) {
    const k = Math.min(width / 640, height / aspect);
    return k >= 2 ? Math.floor(k) : k;
  }
  function layout() {
    const c = canvas();
    if (!c) return;
    const dpr = window.devicePixelRatio || 1;
    const bar = document.getElementById('bar');
    const barH = bar ? bar.offsetHeight : 0;
    const k = scaleFor(window.innerWidth * dpr, Math.max(0, window.innerHeight - barH) * dpr);
    c.style.width = (Math.floor(640 * k) / dpr) + 'px';
    c.style.height = (Math.floor(aspect * k) / dpr) + 'px';
  }
  // Rows top to bottom - 1 of the picture, which ptr holds and nothing else.
  function show(ptr, w, h, asp, top, bottom) {
    const c = canvas();
    if (!c) return;
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; ctx = null; }
    if (!ctx) ctx = c.getContext('2d', { alpha: false });
    const rows = bottom - top;
    if (rows > 0) {
      // A view of the program's memory, drawn at once: no copy is made.
      const bytes = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * rows * 4);
      ctx.putImageData(new ImageData(bytes, w, rows), 0, top);
    }
    if (asp !== aspect || w !== frameW || h !== frameH) { aspect = asp; frameW = w; frameH = h; layout(); }
    state.frames++;
    if (!state.firstFrameAt) { state.firstFrameAt = performance.now(); status(''); }
  }

  // --- Sound ---
  // Beeps are oscillator tones, one after another with a short pause. The
  // browser lets a page sound only after the player has pressed something,
  // so the sound starts (or resumes) at the first key or click.
  const BEEP_GAP = 0.05, MAX_QUEUED = 2, VOLUME = 0.12;
  let audio = null, soundFrom = 0;
  function audioClass() { return window.AudioContext || window.webkitAudioContext; }
  function soundOpen() { return audioClass() ? 1 : 0; }
  function wakeSound() {
    const A = audioClass();
    if (!A) return;
    if (!audio) { try { audio = new A(); } catch (e) { audio = null; return; } }
    if (audio.state === 'suspended') audio.resume().catch(function () {});
  }
  function beep(hz, ms) {
    if (!audio || audio.state !== 'running' || hz <= 0 || ms <= 0) return;
    const now = audio.currentTime;
    const at = Math.max(now, soundFrom);
    if (at - now > MAX_QUEUED) return;  // a flood of beeps does not ring on
    const end = at + ms / 1000;
    const osc = audio.createOscillator(), gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.setValueAtTime(0, at);
    gain.gain.linearRampToValueAtTime(VOLUME, at + 0.005);
    gain.gain.setValueAtTime(VOLUME, end - 0.005);
    gain.gain.linearRampToValueAtTime(0, end);
    osc.connect(gain).connect(audio.destination);
    osc.start(at);
    osc.stop(end);
    soundFrom = end + BEEP_GAP;
  }

  // --- Input ---
  function queue(e) {
    // Motions between two takes only need the last one.
    const last = events[events.length - 1];
    if (e[0] === 2 && e[1] === 1 && last && last[0] === 2 && last[1] === 1) events.pop();
    events.push(e);
    if (wakeWaiter) wakeWaiter();
  }
  function takeEvent(out) {
    const e = events.shift();
    if (!e) return 0;
    for (let i = 0; i < 5; i++) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  }
  // Resolves once the browser has painted what the canvas shows now, or
  // after a tenth of a second in a tab that is not shown (which paints nothing).
  function painted() {
    return new Promise(function (resolve) {
      const t = setTimeout(resolve, 100);
      requestAnimationFrame(function () { setTimeout(function () { clearTimeout(t); resolve(); }, 0); });
    });
  }
  function wait(ms) {
    if (events.length) return Promise.resolve();
    return new Promise(function (resolve) {
      const t = setTimeout(done, ms);
      wakeWaiter = done;
      function done() { clearTimeout(t); wakeWaiter = null; resolve(); }
    });
  }

  // Key names to the host's keys (src/host/keymap.h, HostKey's order).
  const SPECIAL = { Escape: 1, Enter: 2, Tab: 3, Backspace: 4, ArrowUp: 5, ArrowDown: 6,
    ArrowLeft: 7, ArrowRight: 8, Home: 9, End: 10, PageUp: 11, PageDown: 12, Insert: 13,
    Delete: 14, F1: 15, F2: 16, F3: 17, F4: 18, F5: 19, F6: 20, F7: 21, F8: 22, F9: 23, F10: 24 };
  function onKey(e) {
    if (state.ended || e.metaKey) return;
    wakeSound();
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    if (e.altKey && e.key === 'Enter') {
      e.preventDefault();
      if (document.fullscreenElement) document.exitFullscreen();
      else if (canvas().requestFullscreen) canvas().requestFullscreen();
      return;
    }
    if (SPECIAL[e.key]) {
      e.preventDefault();
      queue([1, SPECIAL[e.key], 0, mods, 0]);
      return;
    }
    let ch = '';
    if (e.ctrlKey || e.altKey) {
      // With Ctrl or Alt the key's own letter counts, not what it types.
      let m;
      if ((m = /^Key([A-Z])$/.exec(e.code))) ch = e.shiftKey ? m[1] : m[1].toLowerCase();
      else if ((m = /^Digit([0-9])$/.exec(e.code))) ch = m[1];
      else if (e.code === 'Space') ch = ' ';
    } else if (e.key.length === 1) {
      ch = e.key;
    }
    const code = ch.charCodeAt(0);
    if (!(code >= 32 && code <= 126)) return;  // the BIOS knows no other characters
    e.preventDefault();
    queue([1, 0, code, mods, 0]);
  }
  function position(e) {
    const r = canvas().getBoundingClientRect();
    const fx = Math.min(Math.max((e.clientX - r.left) / r.width, 0), 0.99999);
    const fy = Math.min(Math.max((e.clientY - r.top) / r.height, 0), 0.99999);
    return [Math.floor(fx * 65536), Math.floor(fy * 65536)];
  }
  const DOWN = [2, 32, 8], UP = [4, 64, 16];  // left, middle, right
  function buttonsOf(e) { return e.buttons & 7; }
  function onMouse(e) {
    if (state.ended) return;
    const p = position(e);
    let cond = 1;
    if (e.type === 'mousedown') {
        cond = DOWN[e.button] || 0;
        wakeSound();
        // The default of the press is prevented below, which would also keep
        // the page of another site's frame from ever getting the keys: take
        // the focus by hand.
        const c = canvas();
        if (document.activeElement !== c) c.focus({preventScroll: true});
        window.focus();
    } else if (e.type === 'mouseup')
        cond = UP[e.button] || 0;
    if (!cond) return;
    if (e.type !== 'mousemove') e.preventDefault();
    queue([2, cond, buttonsOf(e), p[0], p[1]]);
  }

  // The wheel in whole notches: a wheel that counts lines turns 3 of them a
  // notch, one that counts pixels about 100; what is left over waits for the
  // next turn, so a touchpad's small steps add up.
  let wheelX = 0, wheelY = 0;
  function onWheel(e) {
    if (state.ended) return;
    e.preventDefault();
    const unit = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100;
    wheelX += e.deltaX / unit;
    wheelY += e.deltaY / unit;
    const nx = Math.trunc(wheelX), ny = Math.trunc(wheelY);
    if (!nx && !ny) return;
    wheelX -= nx;
    wheelY -= ny;
    queue([3, nx, ny, 0, 0]);
  }

  // --- The player's files ---
  // They live in the browser's store (IndexedDB), mounted as the program's
  // current directory. Every file closed after writing, renamed or removed
  // there is written back once the program next waits.
  let syncing = false, syncAgain = false, syncTimer = null;
  function underSave(path) { return typeof path === 'string' && (path === SAVE_DIR || path.indexOf(SAVE_DIR + '/') === 0 || (path.indexOf('/') !== 0 && FS.cwd().indexOf(SAVE_DIR) === 0)); }
  function scheduleSync() {
    if (syncing) { syncAgain = true; return; }
    if (!syncTimer) syncTimer = setTimeout(sync, 0);
  }
  function sync(done) {
    syncTimer = null;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        state.syncError = String(err && (err.message || err.errno || err));
        refused(
            'Your files could not be stored in this browser (' + state.syncError +
            '): a reload would lose what you saved since. Keep a scenario here:');
        console.error('barrelhaven: storing the player\'s files failed', err);
      } else {
        state.syncs++;
        if (state.syncError) {
            state.syncError = '';
            status('');
            for (const id of ['keep', 'take']) {
                const el = document.getElementById(id);
                if (el) el.remove();
            }
        }
      }
      if (syncAgain) { syncAgain = false; scheduleSync(); }
      if (typeof done === 'function') done(err);
    });
  }
  // When the browser will not keep the files, the player can still keep a
  // scenario: the newest one written is offered as a download, and one
  // downloaded before is taken back (it is then in Load Old's list).
  function newestScenario() {
      let best = null, bestAt = -1;
      for (const name of FS.readdir(SAVE_DIR)) {
          if (!/\.dat$/i.test(name)) continue;
          const at = FS.stat(SAVE_DIR + '/' + name).mtime.getTime();
          if (at > bestAt) {
              best = name;
              bestAt = at;
          }
      }
      return best;
  }
  function offerFiles() {
      const bar = document.getElementById('bar');
      if (!bar || document.getElementById('keep')) return;
      const keep = document.createElement('button');
      keep.id = 'keep';
      keep.textContent = 'Download the newest scenario';
      keep.addEventListener('click', function() {
          const name = newestScenario();
          if (!name) {
              status('No scenario has been saved yet.', true);
              return;
          }
          const url = URL.createObjectURL(new Blob([FS.readFile(SAVE_DIR + '/' + name)]));
          const a = document.createElement('a');
          a.href = url;
          a.download = name;
          document.body.appendChild(a);
          a.click();
          a.remove();
          setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
      });
      const take = document.createElement('input');
      take.id = 'take';
      take.type = 'file';
      take.accept = '.dat';
      take.title = 'Load a downloaded scenario back (then File > Load Old)';
      take.addEventListener('change', function() {
          const f = take.files && take.files[0];
          if (!f) return;
          // A plain name of the player's folder, as Save As would give it.
          const name = f.name.replace(/[^A-Za-z0-9_.-]/g, '_');
          if (!/^[A-Za-z0-9_-]+\.dat$/i.test(name)) {
              status(f.name + ' is no scenario file name.', true);
              return;
          }
          f.arrayBuffer().then(function(b) {
              FS.writeFile(SAVE_DIR + '/' + name, new Uint8Array(b));
              status(name + ' is in your files: File > Load Old lists it.', false);
          });
      });
      bar.appendChild(keep);
      bar.appendChild(take);
  }
  function refused(text) {
      status(text, true);
      offerFiles();
  }

  function watchFiles() {
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const wrote = stream && (stream.flags & 3) !== 0;
      const r = close.apply(this, arguments);
      if (wrote && underSave(stream.path)) scheduleSync();
      return r;
    };
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (underSave(from) || underSave(to)) scheduleSync();
      return r;
    };
    FS.unlink = function (path) {
      const r = unlink.apply(this, arguments);
      if (underSave(path)) scheduleSync();
      return r;
    };
  }

  // Files named in the address (?file=NAME) are fetched from beside the page
  // into the player's folder before the program starts: a recording to play
  // with -P, for instance.
  function fetchFiles(names) {
    return Promise.all(names.map(function (name) {
      if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name)) throw new Error('not a plain file name: ' + name);
      return fetch(name).then(function (r) {
        if (!r.ok) throw new Error(name + ': ' + r.status);
        return r.arrayBuffer();
      }).then(function (b) { FS.writeFile(SAVE_DIR + '/' + name, new Uint8Array(b)); });
    }));
  }

  function prepare() {
    const params = new URLSearchParams(window.location.search);
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    FS.chdir(SAVE_DIR);
    addRunDependency('bh-save');
    FS.syncfs(true, function(err) {
        if (err)
            refused(
                'Your saved files could not be read from this browser (' + err +
                '). Keep a scenario here:');
        fetchFiles(params.getAll('file'))
            .catch(function(
                e) { status('A file for this page could not be fetched: ' + e.message, true); })
            .then(function() {
                watchFiles();
                removeRunDependency('bh-save');
            });
    });
  }

  // The program's last words ("End Barrelhaven" after Quit, or why it had to stop)
  // are shown when it ends; its exit status tells nothing, Quit ends with 1.
  let lastWords = '';
  function said(text) { if (String(text).trim()) lastWords = String(text).trim(); }
  function ended() {
    state.ended = true;
    const words = lastWords;
    sync(function (err) {
      if (err) return;  // the failed store stays on the line
      const normal = !words || /^End /.test(words);
      status((normal ? 'The game has ended' : words) + '. Reload the page to play again.', !normal);
    });
  }

  function start() {
    const c = canvas();
    window.addEventListener('keydown', onKey);
    c.addEventListener('mousedown', onMouse);
    window.addEventListener('mousemove', function (e) { if (e.target === c || e.buttons) onMouse(e); });
    window.addEventListener('mouseup', onMouse);
    c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    c.addEventListener('wheel', onWheel, { passive: false });
    window.addEventListener('resize', layout);
    // A tab switched away, closed or reloaded: the program autosaves now
    // (the page may never come back), and the files go to the store.
    function hidden() {
        if (state.ended) return;
        queue([4, 0, 0, 0, 0]);
    }
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') hidden();
    });
    window.addEventListener('pagehide', hidden);
    layout();
  }

  Module.arguments = new URLSearchParams(window.location.search).getAll('arg');
  Module.preRun = (Module.preRun || []).concat([prepare]);
  Module.print = function (t) { console.log(t); said(t); };
  // Before the game shows anything, its first complaint (a bad option, a
  // missing file) is the news; the usage lines after it are not.
  let complained = false;
  Module.printErr = function (t) {
    console.error(t);
    said(t);
    if (!state.firstFrameAt && !complained && String(t).trim()) { complained = true; status(t, true); }
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();

  return { show: show, takeEvent: takeEvent, wait: wait, ended: ended, state: state, sync: sync,
           soundOpen: soundOpen, beep: beep, painted: painted };
})();
