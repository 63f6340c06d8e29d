// The browser build in Debian's chromium, headless, as a phone: a 390x844 CSS px
// viewport at devicePixelRatio 3 with touch. One run walks the game as a player
// would, by touches: the first frame, the opening story, day 1 in the room, a
// training through the menu, a reload that resumes the same day and abilities,
// a start with the server gone (the service worker's copy), and Japanese by
// ?lang=ja. Each step writes a screenshot into out/web/ (look at them).
//
//   scripts/test-web          (builds, serves build/web on a free port, runs this)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const OUT = process.env.ZWOOP_WEB_OUT || path.join(ROOT, 'out', 'web');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function chromiumArgs(profile) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic',
                // WebGL on the CPU: this machine has no GPU.
                '--enable-unsafe-swiftshader',
                '--autoplay-policy=user-gesture-required', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium will not start as root without
  return args;
}

// scripts/serve on a free port; resolves with its address and process.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(ROOT, 'scripts', 'serve'), ['--port', '0'],
                         { env: { ...process.env, ZWOOP_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/[^ ]+\//.exec(text);
      if (m) resolve({ url: m[0], process: server });
    });
    server.on('exit', (code) => reject(new Error('scripts/serve ended (' + code + '): ' + text)));
    setTimeout(() => reject(new Error('scripts/serve printed no address')), 10000);
  });
}

let shotCount = 0;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Game {
  constructor(page) { this.page = page; this.log = []; }

  call(fn, arg) {
    return this.page.evaluate((f, a) => Module.ccall(f, 'string', a === undefined ? [] : ['string'],
                                                     a === undefined ? [] : [a]), fn, arg);
  }
  texts() { return this.call('zwoop_shown_texts'); }
  setting(key) { return this.call('zwoop_setting', key); }

  // Where a shown text is, in CSS px of the page, or null.
  async find(text) {
    const at = await this.call('zwoop_find_text', text);
    return at ? this.toPage(at) : null;
  }

  // "x y" in design units (origin bottom left) to CSS px of the page.
  async toPage(at) {
    const [x, y] = at.split(' ').map(Number);
    const [w, h] = (await this.call('zwoop_design_size')).split(' ').map(Number);
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const scale = Math.min(box.width / w, box.height / h);  // the letterbox
    const left = box.left + (box.width - w * scale) / 2, top = box.top + (box.height - h * scale) / 2;
    return { x: left + x * scale, y: top + (h - y) * scale };
  }

  async waitFor(text, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const at = await this.find(text);
      if (at) return at;
      if (Date.now() > end) assert.fail(`"${text}" did not show in ${seconds} s; on screen:\n${await this.texts()}`);
      await sleep(100);
    }
  }

  async waitGone(text, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    while (await this.find(text)) {
      if (Date.now() > end) assert.fail(`"${text}" still shows after ${seconds} s`);
      await sleep(100);
    }
  }

  // One finger down and up, as a phone sends it.
  async touch(at) { await this.page.touchscreen.tap(at.x, at.y); }
  async tapText(text, seconds) { await this.touch(await this.waitFor(text, seconds)); }
  async tapNamed(name) {
    const at = await this.call('zwoop_find_named', name);
    assert.ok(at, `no node named ${name}`);
    await this.touch(await this.toPage(at));
  }

  async shot(name) {
    fs.mkdirSync(OUT, { recursive: true });
    const file = path.join(OUT, String(++shotCount).padStart(2, '0') + '_' + name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }

  // Navigation start to the first frame the game presented, in ms.
  async waitFirstFrame(seconds = 30) {
    await this.page.waitForFunction(() => window.zwoopFrames && window.zwoopFrames.firstFrameAt !== null,
                                    { timeout: seconds * 1000 });
    return this.page.evaluate(() => window.zwoopFrames.firstFrameAt);
  }
}

async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  const game = new Game(page);
  page.on('console', (m) => game.log.push(m.text()));
  page.on('pageerror', (e) => game.log.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  return game;
}

test('the browser build, played by touch', { timeout: 600000 }, async (t) => {
  let server = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zwoop-chromium-'));
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: chromiumArgs(profile) });
  t.after(async () => {
    await browser.close();
    if (server) server.process.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  let game;
  let state;

  await t.test('the first frame', async () => {
    game = await openGame(browser, server.url);
    const ms = await game.waitFirstFrame();
    console.log(`# load to first frame: ${ms.toFixed(0)} ms`);
    await game.waitFor('NEXT>');
    await game.shot('first_frame');
  });

  await t.test('the opening story, tapped through', async () => {
    // Sound plays once the page has been touched (a phone's browser allows audio
    // only after a gesture; headless chromium lets it start before, so the state
    // before the touch is only reported).
    const audio = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                 Module.SDL2.audioContext.state);
    console.log('# sound before the first touch: ' + (await audio()));
    for (let i = 0; i < 7; ++i) {
      const next = await game.waitFor('NEXT>');
      if (i === 2) await game.shot('story');
      await game.touch({ x: VIEWPORT.width / 2, y: VIEWPORT.height / 2 });
      await game.waitGone('NEXT>', 5).catch(() => {});
      void next;
      if (i === 0) assert.strictEqual(await audio(), 'running');
    }
  });

  await t.test('day 1 in the room', async () => {
    // The first day's two texts, then the tips over the menu.
    for (let i = 0; i < 2; ++i) {
      await game.waitFor('NEXT>', 15);
      if (i === 0) await game.shot('day1');
      await game.tapText('NEXT>');
      await sleep(300);
    }
    await game.waitFor("Lady's Tips");
    await game.shot('tips');
    // A second finger is not the touch: "OK" pressed by it while the first
    // finger rests elsewhere leaves the tips up.
    const ok = await game.find('OK');
    const rest = { x: 20, y: VIEWPORT.height / 2 };
    const cdp = await game.page.createCDPSession();
    const finger = (p, id) => ({ x: p.x, y: p.y, id });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(rest, 1)] });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(rest, 1), finger(ok, 2)] });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger(rest, 1)] });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(600);
    assert.ok(await game.find("Lady's Tips"), 'a second finger closed the tips');
    await game.tapText('OK');
    await game.waitGone("Lady's Tips", 5);
    await sleep(500);
    await game.shot('room_day1');
    assert.strictEqual(await game.setting('day'), '1');
  });

  await t.test('a training through the menu', async () => {
    await game.tapNamed('tab0');
    await game.waitFor('Do', 5);
    await sleep(400);
    await game.shot('training_choice');
    await game.tapText('Do');
    await game.waitFor('NEXT>', 10);
    await game.shot('training');
    // The training's texts, then the room of the next day.
    for (let i = 0; i < 10 && (await game.setting('day')) === '1'; ++i) {
      await game.tapText('NEXT>', 10);
      await sleep(400);
    }
    assert.strictEqual(await game.setting('day'), '2');
    // The training's last text, then the room of day 2 through white.
    for (let i = 0; i < 5 && !(await game.find('Day 2')); ++i) {
      const next = await game.find('NEXT>');
      if (next) await game.touch(next);
      await sleep(800);
    }
    await game.waitFor('Day 2', 10);
    await game.shot('room_day2');
    state = {};
    for (const key of ['day', 'heart', 'tech', 'power', 'hp', 'medal']) state[key] = await game.setting(key);
    console.log('# after the training: ' + JSON.stringify(state));
  });

  await t.test('a reload resumes the same day and abilities', async () => {
    // The save reaches the browser's storage between frames; wait for it.
    await game.page.waitForFunction(() => !Module.zwoopSave.stats().inFlight, { timeout: 5000 });
    assert.ok((await game.page.evaluate(() => Module.zwoopSave.stats().flushes)) > 0);
    await game.page.reload({ waitUntil: 'load' });
    await game.waitFirstFrame();
    await sleep(2000);
    const after = {};
    for (const key of Object.keys(state)) after[key] = await game.setting(key);
    assert.deepStrictEqual(after, state);
    await game.waitFor('Day 2', 10);
    await game.shot('reloaded');
  });

  await t.test('a browser that refuses storage plays on with a notice', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(VIEWPORT);
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
      });
      await page.goto(new URL(game.page.url()).origin + '/', { waitUntil: 'load' }).catch(() => {});
      const refused = new Game(page);
      await refused.waitFirstFrame();
      await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none',
                                 { timeout: 10000 });
      const notice = await page.evaluate(() => document.querySelector('#notice span').textContent);
      assert.match(notice, /not saved/);
      await refused.waitFor('NEXT>', 15);  // a new game, playable
      await refused.tapText('NEXT>');
      await refused.shot('storage_refused');
    } finally {
      await context.close();
    }
  });

  await t.test('a start with the network gone (service worker)', async () => {
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
    server.process.kill();
    server = null;
    await sleep(300);
    await game.page.reload({ waitUntil: 'load' });
    await game.waitFirstFrame();
    await game.waitFor('Day 2', 15);
    assert.strictEqual(await game.setting('day'), state.day);
    await game.shot('offline');
  });

  await t.test('Japanese by ?lang=ja', async () => {
    const url = new URL(game.page.url());
    await game.page.close();  // one tab holds the save
    url.search = '?lang=ja';
    game = await openGame(browser, url.href);
    await game.waitFirstFrame();
    const end = Date.now() + 15000;
    while (!/[\u3040-\u30ff]/.test(await game.texts())) {  // kana on screen
      if (Date.now() > end) assert.fail('no Japanese text on screen:\n' + (await game.texts()));
      await sleep(200);
    }
    await sleep(1500);
    await game.shot('japanese');
    assert.strictEqual(await game.setting('day'), state.day);
  });

});
