// The page around the game, under the browser's real rules (sound only after an input that carries the
// player's activation, read through the DevTools protocol without a gesture): the first tap starts the sound,
// mute is remembered across a reload, a download that fails is told and tried again, saves are kept for one
// tab at a time and a failure to keep them is told, the page works offline and can be installed, the touch
// aid marks what can be touched, the menu goes back to the title, and a game started before the play's files
// are there waits for them. Pictures of the phone layout, the menu and the aid are kept for a look.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { canvasPicture, launch, open, pagePoint, parkSave, read, serve, waitFor, waitFrames } from './harness.mjs';

const phone = { width: 915, height: 412, deviceScaleFactor: 2 };
const kMenuFrames = 560;  // the title's menu appears after its opening (540 frames)
const kept = path.join(tmpdir(), 'mirelunde-web-page');
mkdirSync(kept, { recursive: true });

const running = () => window.mirelundeRunning === true;

// Every node that plays into the speakers also feeds an analyser, so that what is heard can be measured.
function listenToTheOutput() {
  window.heard = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = target.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      window.heard.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
}
const loudest = () => {
  let peak = 0;
  for (const analyser of window.heard) {
    const samples = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(samples);
    for (const value of samples) peak = Math.max(peak, Math.abs(value));
  }
  return peak;
};

// The HTML standard's rule for starting sound, which phones' browsers keep: only keydown, mousedown, pointerup
// of a finger or pen, and touchend carry the player's activation (for a few seconds). Chromium's DevTools
// touch counts touchstart too, so the rule is held here: a resume asked for without a recent activation is
// refused.
function keepTheActivationRule() {
  let activated = -Infinity;
  const triggers = { keydown: true, mousedown: true, pointerup: true, touchend: true };
  for (const type of Object.keys(triggers)) {
    document.addEventListener(type, (event) => {
      if (type !== 'pointerup' || event.pointerType !== 'mouse') activated = performance.now();
    }, true);
  }
  const resume = AudioContext.prototype.resume;
  AudioContext.prototype.resume = function () {
    if (performance.now() - activated > 5000) return Promise.reject(new DOMException('no activation'));
    return resume.call(this);
  };
}

async function withBrowser(body, options) {
  const server = await serve(options);
  const chromium = await launch();
  try {
    await body(chromium.browser, server);
  } finally {
    await chromium.close();
    server.close();
  }
}

test('the first tap on a phone starts the sound', () => withBrowser(async (browser, server) => {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...phone, isMobile: true, hasTouch: true }, userAgent: '' });
  await page.evaluateOnNewDocument(listenToTheOutput);
  await page.evaluateOnNewDocument(keepTheActivationRule);
  await page.goto(server.url, { waitUntil: 'load' });
  await waitFor(page, running);
  await waitFor(page, () => !!(Module.SDL2 && Module.SDL2.audioContext));
  await waitFrames(page, 60);
  assert.equal(await read(page, 'Module.SDL2.audioContext.state'), 'suspended', 'no sound before a tap');
  assert.equal(await read(page, loudest), 0);
  writeFileSync(path.join(kept, 'phone-title.png'), await page.screenshot());

  const point = await pagePoint(page, 400, 300);
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, () => Module.SDL2.audioContext.state === 'running', 10000);
  const peak = await waitFor(page, `(${loudest})() > 0.001 && (${loudest})()`, 20000);
  assert.ok(peak > 0.001, `the title music plays (peak ${peak})`);
}));

test('mute is kept across a reload, and its label follows Ctrl+M', () => withBrowser(async (browser, server) => {
  const page = await open(browser, server.url);
  await waitFor(page, running);
  assert.equal(await read(page, 'document.title'), 'ミレルンデ');
  await page.click('#menu-button');
  await page.click('#mute');
  assert.equal(await read(page, 'Module._mirelunde_muted()'), 1);
  assert.equal(await read(page, "document.getElementById('mute').textContent"), '消音中');
  await waitFor(page, () => Module.keepFiles && Module.keepFiles.runs > 0 && !Module.keepFiles.running);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, running);
  await waitFrames(page, 2);
  assert.equal(await read(page, 'Module._mirelunde_muted()'), 1, 'still muted after the reload');
  assert.equal(await read(page, "document.getElementById('mute').textContent"), '消音中');
  await page.focus('#canvas');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Control');
  await waitFor(page, () => document.getElementById('mute').textContent === '消音', 10000);
  assert.equal(await read(page, 'Module._mirelunde_muted()'), 0);
}));

test('a download that fails is told and can be tried again', () => {
  let refusing = true;
  return withBrowser(async (browser, server) => {
    const page = await open(browser, server.url);
    await waitFor(page, () => window.mirelundePage.load === 'failed', 60000);
    assert.equal(await read(page, "document.getElementById('status').textContent"), '読み込めませんでした');
    assert.equal(await read(page, "getComputedStyle(document.getElementById('retry')).display !== 'none'"), true);
    assert.ok(server.asked['/mirelunde.data'] >= 3, 'tried three times');
    refusing = false;
    await page.click('#retry');
    await waitFor(page, running);
  }, { refuse: (name) => refusing && name === '/mirelunde.data' });
});

test('without IndexedDB the game starts and says at once that saves are not kept', () =>
  withBrowser(async (browser, server) => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, running);
    assert.equal(await read(page, 'window.mirelundePage.storage'), 'missing');
    assert.match(await read(page, "document.getElementById('notice-text').textContent"), /記録が残りません/);
    await read(page, 'Module._mirelunde_keep_files_now()');
    assert.equal(await read(page, 'Module.keepFiles.failures'), 1, 'a save is a failure, not a silent loss');
  }));

test('one tab keeps the save at a time; a second says so and can take over', () =>
  withBrowser(async (browser, server) => {
    const first = await open(browser, server.url);
    await waitFor(first, running);
    assert.equal(await read(first, 'window.mirelundePage.saving'), true);
    const second = await open(browser, server.url);
    await waitFor(second, running);
    assert.equal(await read(second, 'window.mirelundePage.saving'), false);
    assert.match(await read(second, "document.getElementById('notice-text').textContent"), /別のタブ/);
    await read(second, "Module.FS.writeFile('/save/save.dat', 'x'); Module._mirelunde_keep_files_now()");
    assert.equal(await read(second, 'Module.keepFiles.failures'), 1, 'the second tab does not write silently');

    await second.click('#notice-action');
    await waitFor(second, () => window.mirelundePage.saving === true, 10000);
    await waitFor(first, () => window.mirelundePage.saving === false, 10000);
    assert.match(await read(first, "document.getElementById('notice-text').textContent"), /引き継がれました/);
  }));

test('a write-back that the quota stops is told, and the next save tries again', () =>
  withBrowser(async (browser, server) => {
    const page = await open(browser, server.url);
    await waitFor(page, running);
    const devtools = await page.createCDPSession();
    const origin = new URL(server.url).origin;
    await devtools.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1024 });
    await read(page, `Module.keepTimeout = 2000;
      Module.FS.writeFile('/save/save.dat', new Uint8Array(65536).fill(7)); Module._mirelunde_keep_files_now()`);
    await waitFor(page, () => Module.keepFiles.failures >= 1 && !Module.keepFiles.running, 20000);
    await devtools.send('Storage.overrideQuotaForOrigin', { origin });
    await read(page, 'Module._mirelunde_keep_files_now()');
    await waitFor(page, () => !Module.keepFiles.running, 20000);
    assert.equal(await read(page, 'Module.keepFiles.failures'), 1, 'the next save was kept');
  }));

test('the page can be installed and starts again offline', () => withBrowser(async (browser, server) => {
  const page = await open(browser, server.url);
  await waitFor(page, running);
  const devtools = await page.createCDPSession();
  const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await waitFor(page, () => window.mirelundePage.offline === true);
  await waitFor(page, () => !!navigator.serviceWorker.controller, 20000);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, running);
  assert.equal(await read(page, 'Module.FS.analyzePath("/data").exists'), true);
}));

// Pixels of a region that differ clearly between two pictures.
function changed(one, other, left, top, right, bottom) {
  let count = 0;
  for (let y = top; y < bottom; y++) {
    for (let x = left; x < right; x++) {
      const i = (y * one.width + x) * one.channels;
      const d = Math.max(...[0, 1, 2].map((k) => Math.abs(one.pixels[i + k] - other.pixels[i + k])));
      if (d > 40) count++;
    }
  }
  return count;
}

test('the touch aid marks what can be touched for about two seconds', () =>
  withBrowser(async (browser, server) => {
    const page = await open(browser, server.url, {
      viewport: phone, touch: true, start: { files: { '/save/save.dat': Array.from(parkSave()) } },
    });
    await waitFor(page, running);
    await waitFrames(page, kMenuFrames);
    await page.touchscreen.tap(...Object.values(await pagePoint(page, 400, 425)));  // "つづきから"
    await waitFrames(page, 180);
    const before = await canvasPicture(page);
    writeFileSync(path.join(kept, 'phone-play.png'), await page.screenshot());
    await page.click('#menu-button');
    writeFileSync(path.join(kept, 'phone-menu.png'), await page.screenshot());
    await page.click('#aid');
    await waitFrames(page, 3);
    const marked = await canvasPicture(page);
    writeFileSync(path.join(kept, 'phone-aid.png'), await page.screenshot());
    const marks = changed(marked, before, 0, 0, 800, 600);
    assert.ok(marks > 300, `marks are drawn (${marks} pixels)`);
    await waitFrames(page, 130);
    const after = await canvasPicture(page);
    assert.ok(changed(after, before, 0, 0, 800, 600) < 50, 'and gone again');

    // The menu's way back to the title asks first.
    const asked = [];
    page.on('dialog', (dialog) => { asked.push(dialog.message()); dialog.accept(); });
    assert.equal(await read(page, 'Module.gameUnderWay'), true);
    await page.click('#menu-button');
    await page.click('#title');
    await waitFor(page, () => Module.gameUnderWay === false, 20000);
    assert.equal(asked.length, 1);
  }));

test('a game started before the play\'s files are there waits for them, the picture standing still', () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  return withBrowser(async (browser, server) => {
    const page = await open(browser, server.url);
    await waitFor(page, running);
    assert.equal(await read(page, 'Module.playFilesThere'), false);
    await waitFrames(page, kMenuFrames);
    const point = await pagePoint(page, 400, 325);  // "はじめる"
    await page.mouse.click(point.x, point.y);
    await waitFor(page, () => Module.waitingForFiles === true, 20000);
    const frames = await read(page, 'Module.frameCount');
    const waiting = await canvasPicture(page);
    assert.equal(await read(page, 'Module.frameCount'), frames, 'no frame runs while the files are on their way');
    assert.ok(changed(await canvasPicture(page), waiting, 0, 0, 800, 600) === 0, 'the picture stands still');
    release();
    await waitFor(page, () => Module.playFilesThere === true && !Module.waitingForFiles);
    await waitFrames(page, 120);
    assert.ok(changed(await canvasPicture(page), waiting, 0, 0, 800, 600) > 10000, 'the game went on');
    const faults = page.messages.filter((m) => /RuntimeError|Aborted\(|could not be/.test(m));
    assert.equal(faults.length, 0, faults.join('\n'));
  }, { delay: (name) => (name === '/play.data' ? held : null) });
});
