// The page around the game: the language (the browser's, or ?lang=ja|en), the
// loading screen until the first frame, the notice when progress cannot be
// kept, sound once the player has touched the page (browsers allow audio only
// after a gesture) and none while it is hidden, and the service worker that
// keeps the game for offline starts. The save itself: engine's browser_save.js.
'use strict';

var Module = (function () {
  var query = new URLSearchParams(location.search);
  var lang = query.get('lang');
  var args = [];
  if (lang === 'ja' || lang === 'en') args.push('--lang', lang);
  // The browser's first language, as the game reads it (SDL: navigator.languages first).
  var browserLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  var japanese = lang ? lang === 'ja' : /^ja\b/i.test(browserLanguage);
  document.documentElement.lang = japanese ? 'ja' : 'en';

  var texts = japanese ? {
    loading: '読み込み中…',
    failed: 'ゲームを始められませんでした。ページを読み込み直してください。',
    ended: 'ゲームは終了しました。ページを読み込み直すと続きから遊べます。',
    notSaved: 'このブラウザでは進み具合が保存されません（{why}）。ゲームはこのまま遊べます。',
    reasons: { storage: 'ストレージが使えません', full: 'ストレージがいっぱいです', tab: '別のタブで開いています' },
  } : {
    loading: 'Loading…',
    failed: 'The game could not start. Reload the page to try again.',
    ended: 'The game has ended. Reload the page to play on from where you were.',
    notSaved: 'Your progress is not saved in this browser ({why}). You can still play.',
    reasons: { storage: 'storage is not available', full: 'storage is full', tab: 'the game is open in another tab' },
  };
  var statusBox = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  statusText.textContent = texts.loading;

  function showNotice(message) {
    var box = document.getElementById('notice');
    box.querySelector('span').textContent = message;
    box.style.display = 'flex';
    box.querySelector('button').onclick = function () { box.style.display = 'none'; };
  }

  // Sound: SDL's audio context starts suspended until a gesture resumes it.
  var touched = false;
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && touched && document.visibilityState === 'visible') ctx.resume();
  }
  function gesture() { touched = true; resumeAudio(); }
  ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.visibilityState === 'hidden') { if (ctx && ctx.state === 'running') ctx.suspend(); }
    else resumeAudio();
  });

  // The page's record of the frames (the browser test reads it): each frame
  // function's milliseconds, and those of the frames that showed a new picture.
  var frames = { firstFrameAt: null, times: [], drawn: [], presented: 0, limit: 20000 };
  window.zwoopFrames = frames;

  var module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text && frames.firstFrameAt === null) statusText.textContent = text; },
    zwoopFrame: function (ms, presented) {
      if (frames.times.length < frames.limit) frames.times.push(ms);
      if (presented > frames.presented && frames.drawn.length < frames.limit) frames.drawn.push(ms);
      frames.presented = presented;
      if (presented > 0 && frames.firstFrameAt === null) {
        frames.firstFrameAt = performance.now();
        performance.mark('zwoop-first-frame');
        statusBox.style.display = 'none';
      }
    },
    zwoopStorageNotice: function (reason) {
      var why = /another tab/.test(reason) ? texts.reasons.tab
              : /full/.test(reason) ? texts.reasons.full : texts.reasons.storage;
      showNotice(texts.notSaved.replace('{why}', why));
    },
    zwoopEnded: function () { statusBox.style.display = 'flex'; statusText.textContent = texts.ended; },
    onAbort: function () { statusBox.style.display = 'flex'; statusText.textContent = texts.failed; },
  };
  module.canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); }, false);
  module.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' ||
                                       location.hostname === '127.0.0.1')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('offline: ' + e); });
    });
  }
  return module;
})();
