// The browser build's measurements, printed as lines "measure: ...":
//   the download (every file the page fetches, plain, gzip and brotli);
//   page load to the first frame in headless chromium from scripts/serve (a first
//   visit with a fresh profile, and a second one from the service worker), medians
//   of five;
//   the page's memory (the JS heap and the wasm memory) in the room;
//   the frame function's time (step, draw and present) over the championship
//   flight of launch power 150, from a save of day 30 (made by tools/shots/save
//   with the native build: SAVE_DIR), median and p99 of 534 frames;
//   the flushes of the save while the room stands idle.
//   node tests/web/measure.js SAVE_DIR      (tools/web/measure runs it beside the native benchmark)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ROOT, VIEWPORT, CHROMIUM, chromiumArgs, startServer, sleep, openGame, puppeteer } = require('./lib');

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const p99 = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * 0.99))]; };

function downloadSizes() {
  const dir = path.join(ROOT, 'build', 'web');
  const served = fs.readFileSync(path.join(dir, 'site-files.txt'), 'utf8').split('\n').filter(Boolean);
  const rows = [];
  let plain = 0, gz = 0, br = 0;
  for (const name of served.filter((n) => !/\.(gz|br)$/.test(n))) {
    const size = (n) => (fs.existsSync(path.join(dir, n)) ? fs.statSync(path.join(dir, n)).size : null);
    const p = size(name), g = size(name + '.gz') ?? p, b = size(name + '.br') ?? p;
    plain += p; gz += g; br += b;
    rows.push(`measure: file ${name}: ${p} bytes, gzip ${g}, brotli ${b}`);
  }
  rows.forEach((r) => console.log(r));
  console.log(`measure: download in all: ${plain} bytes, gzip ${gz}, brotli ${br}`);
}

async function withBrowser(fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zwoop-measure-'));
  const args = chromiumArgs(profile).concat(['--enable-precise-memory-info']);
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
  try { return await fn(browser); } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function loadTimes(url) {
  const cold = [], warm = [];
  for (let i = 0; i < 5; ++i) {
    await withBrowser(async (browser) => {
      let game = await openGame(browser, url);
      cold.push(await game.waitFirstFrame());
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      await game.page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
      await game.page.close();
      game = await openGame(browser, url);
      warm.push(await game.waitFirstFrame());
    });
  }
  console.log(`measure: load to first frame, first visit: median ${median(cold).toFixed(0)} ms ` +
              `(${cold.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`measure: load to first frame, second visit (service worker): median ${median(warm).toFixed(0)} ms ` +
              `(${warm.map((t) => t.toFixed(0)).join(', ')})`);
}

// The save's files into the page's /save and the browser's storage, with the game held still.
async function putSave(game, dir) {
  const files = {};
  for (const name of fs.readdirSync(dir)) files[name] = fs.readFileSync(path.join(dir, name)).toString('base64');
  await game.page.evaluate(async (files) => {
    Module.pauseMainLoop();
    for (const name of FS.readdir('/save')) if (name !== '.' && name !== '..') FS.unlink('/save/' + name);
    for (const [name, b64] of Object.entries(files)) {
      FS.writeFile('/save/' + name, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)));
    }
    Module.zwoopSave.flushIfChanged();
    while (Module.zwoopSave.stats().inFlight) await new Promise((r) => setTimeout(r, 20));
  }, files);
}

async function flightAndMemory(url, saveDir, viewport, finish) {
  await withBrowser(async (browser) => {
    let game = await openGame(browser, url, viewport);
    await game.waitFirstFrame();
    await game.waitFor('NEXT>', 15);
    await putSave(game, saveDir);
    await game.page.reload({ waitUntil: 'load' });
    await game.waitFirstFrame();
    // Day 30 at home: its two texts, then the jump scene (the stored power launches at once).
    for (let i = 0; i < 10 && !(await game.call('zwoop_find_named', 'ZwoopScene')); ++i) {
      const next = await game.find('NEXT>');
      if (next) await game.touch(next);
      await sleep(500);
    }
    if (!(await game.call('zwoop_find_named', 'ZwoopScene'))) throw new Error('the jump scene did not come');
    // The frames that drew a picture, with the drawing waited for (as the native
    // benchmark's frames wait for theirs), and the real time between animation frames.
    const start = await game.page.evaluate((finish) => {
      Module.zwoopFinishFrames = finish;
      window.zwoopGaps = [];
      let last = performance.now();
      const tick = (now) => { window.zwoopGaps.push(now - last); last = now; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      return window.zwoopFrames.drawn.length;
    }, finish);
    await game.page.waitForFunction((n) => window.zwoopFrames.drawn.length >= n, { timeout: 60000 }, start + 535);
    const times = await game.page.evaluate((s) => window.zwoopFrames.drawn.slice(s + 1, s + 535), start);
    const gaps = await game.page.evaluate(() => window.zwoopGaps.slice(2, 536));
    await game.shot('measure_flight');
    const label = `${viewport.width}x${viewport.height} CSS px at ${viewport.deviceScaleFactor}x` +
                  (finish ? ', drawing waited for' : '');
    console.log(`measure: web flight (${label}) frame time: median ${median(times).toFixed(3)} ms, p99 ${p99(times).toFixed(3)} ms ` +
                `over ${times.length} frames; animation frames ${median(gaps).toFixed(2)} ms apart (p99 ` +
                `${p99(gaps).toFixed(2)} ms)`);

    // Memory and idle flushes, back at a fresh room.
    await game.page.close();
    game = await openGame(browser, url);
    await game.waitFirstFrame();
    await sleep(3000);
    const before = await game.page.evaluate(() => Module.zwoopSave.stats().flushes);
    await sleep(5000);
    const after = await game.page.evaluate(() => Module.zwoopSave.stats().flushes);
    console.log(`measure: save flushes in 5 s of an idle scene: ${after - before}`);
    const mem = await game.page.evaluate(() => ({
      heapUsed: performance.memory.usedJSHeapSize, heapTotal: performance.memory.totalJSHeapSize,
      wasm: Module.HEAPU8.length }));
    const cdp = await game.page.createCDPSession();
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics').catch(() => ({ metrics: [] }))).metrics
                                       .map((m) => [m.name, m.value]));
    console.log(`measure: memory: JS heap ${(mem.heapUsed / 1048576).toFixed(1)} MiB used of ` +
                `${(mem.heapTotal / 1048576).toFixed(1)} MiB, wasm memory ${(mem.wasm / 1048576).toFixed(1)} MiB` +
                (metrics.JSHeapUsedSize ? `, DevTools JSHeapUsedSize ${(metrics.JSHeapUsedSize / 1048576).toFixed(1)} MiB` : ''));
  });
}

(async () => {
  const saveDir = process.argv[2];
  if (!saveDir) throw new Error('usage: node tests/web/measure.js SAVE_DIR');
  downloadSizes();
  const server = await startServer();
  try {
    const desktopSized = { width: 640, height: 1136, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
    if (process.env.ZWOOP_MEASURE_QUICK !== '1') {  // 1: the desktop-sized flight alone
      await loadTimes(server.url);
      await flightAndMemory(server.url, saveDir, VIEWPORT, false);
      await flightAndMemory(server.url, saveDir, VIEWPORT, true);
    }
    await flightAndMemory(server.url, saveDir, desktopSized, true);
  } finally {
    server.process.kill();
  }
})().catch((e) => { console.error(e); process.exit(1); });
