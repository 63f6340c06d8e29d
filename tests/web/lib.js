// What the browser test and the measurements share: the server, chromium as a
// phone, and the game seen and touched through the page (tests/web).
'use strict';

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

async function openGame(browser, url, viewport = VIEWPORT) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const game = new Game(page);
  page.on('console', (m) => game.log.push(m.text()));
  page.on('pageerror', (e) => game.log.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  return game;
}


module.exports = { ROOT, OUT, VIEWPORT, chromiumArgs, startServer, sleep, Game, openGame, puppeteer, CHROMIUM };
