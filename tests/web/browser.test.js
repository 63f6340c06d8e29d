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
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { CHROMIUM, VIEWPORT, chromiumArgs, startServer, sleep, Game, openGame, puppeteer } = require('./lib');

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
    await game.waitFor('Close', 5);  // the training choice
    await sleep(400);
    await game.shot('training_choice');
    await game.tapText('Train');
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

  await t.test('a share without a share sheet is saved as downloads', async () => {
    // Headless chromium on Linux has no share sheet: the text and the picture download.
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zwoop-downloads-'));
    const cdp = await game.page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await game.tapNamed('shareButton');
    const end = Date.now() + 10000;
    const names = () => fs.readdirSync(downloads).filter((n) => !n.endsWith('.crdownload')).sort();
    while (names().length < 2 && Date.now() < end) await sleep(200);
    assert.deepStrictEqual(names(), ['zwoop-share.png', 'zwoop-share.txt']);
    assert.match(fs.readFileSync(path.join(downloads, 'zwoop-share.txt'), 'utf8'), /#Zwoop/);
    const png = fs.readFileSync(path.join(downloads, 'zwoop-share.png'));
    assert.strictEqual(png.subarray(1, 4).toString(), 'PNG');
    fs.rmSync(downloads, { recursive: true, force: true });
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

  await t.test('keys, turning the phone, and the page hidden and shown', async () => {
    // The room's keys as in the window: 1 opens the training choice, Escape closes it.
    await game.page.keyboard.press('Digit1');
    await game.waitFor('Close', 5);
    await game.page.keyboard.press('Escape');
    await game.waitGone('Close', 5);

    // Turned: the canvas takes the new shape at the same density and the game
    // letterboxes into it; still played by touch.
    await game.page.setViewport({ ...VIEWPORT, width: VIEWPORT.height, height: VIEWPORT.width });
    await sleep(800);
    const size = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepStrictEqual(size, [VIEWPORT.height * 3, VIEWPORT.width * 3]);
    await game.tapNamed('tab0');
    await game.waitFor('Close', 5);
    await game.shot('turned');
    await game.tapText('Close');
    await game.waitGone('Close', 5);
    await game.page.setViewport(VIEWPORT);
    await sleep(800);

    // Hidden: the game goes to the background (no new pictures) and the sound stops;
    // shown, it goes on.
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const presented = () => game.page.evaluate(() => window.zwoopFrames.presented);
    const audio = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
    await setHidden(true);
    await sleep(300);
    const before = await presented();
    await sleep(1000);
    assert.strictEqual(await presented(), before, 'pictures were drawn while hidden');
    assert.strictEqual(await audio(), 'suspended');
    await setHidden(false);
    await sleep(1000);
    assert.ok((await presented()) > before, 'no picture after the page was shown again');
    assert.strictEqual(await audio(), 'running');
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

  await t.test("the browser's language", async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(VIEWPORT);
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'en-US'] });
        Object.defineProperty(navigator, 'language', { get: () => 'ja-JP' });
      });
      await page.goto(new URL(game.page.url()).origin + '/', { waitUntil: 'load' });
      const japanese = new Game(page);
      await japanese.waitFirstFrame();
      await japanese.waitFor('NEXT>', 15);
      assert.match(await japanese.texts(), /[\u3040-\u30ff]/);
      assert.strictEqual(await page.evaluate(() => document.documentElement.lang), 'ja');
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
