// Serves the browser build and opens it in headless Chromium (Debian's, driven through puppeteer-core).
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceRoot = path.resolve(here, '../..');
export const webBuild = process.env.MIRELUNDE_WEB_BUILD || path.join(sourceRoot, 'build-web');
export const nativeBuild = process.env.MIRELUNDE_NATIVE_BUILD || path.join(sourceRoot, 'build');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server for build-web/ on 127.0.0.1 and a free port, serving the compressed copies as
// tools/web_serve.py does. `refuse(name, count)` may make the count-th request of a file fail (true);
// `delay(name)` may hold a file back until the promise it returns is settled.
export async function serve({ refuse, delay } = {}) {
  const asked = {};
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (delay) await delay(name);
    const file = path.join(webBuild, name === '/' ? 'index.html' : name);
    asked[name] = (asked[name] || 0) + 1;
    if (!file.startsWith(webBuild) || !statSync(file, { throwIfNoEntry: false })?.isFile() ||
        (refuse && refuse(name, asked[name]))) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      Vary: 'Accept-Encoding', 'Cache-Control': 'no-cache' };
    let body = file;
    const accepted = String(request.headers['accept-encoding'] || '');
    for (const [kind, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepted.includes(kind) && statSync(file + suffix, { throwIfNoEntry: false })?.isFile()) {
        headers['Content-Encoding'] = kind;
        body = file + suffix;
        break;
      }
    }
    response.writeHead(200, headers);
    response.end(readFileSync(body));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, asked, close: () => server.close() };
}

// Chromium with a fresh profile; `close` also removes the profile.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'mirelunde-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page; `start` is handed to it as window.mirelundeStart (arguments and files for the game).
export async function open(browser, url, { start, viewport, touch } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 1024, height: 808 });
  if (touch) await page.emulate({ viewport: { ...viewport, isMobile: true, hasTouch: true }, userAgent: '' });
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  page.on('pageerror', (error) => messages.push(String(error)));
  if (start) await page.evaluateOnNewDocument((s) => { window.mirelundeStart = s; }, start);
  await page.goto(url, { waitUntil: 'load' });
  page.messages = messages;
  return page;
}

// Reads the page through the DevTools protocol without giving it a user gesture (puppeteer's own evaluate
// counts as one, and would let sound start).
export async function read(page, expression) {
  if (!page.quietDevtools) page.quietDevtools = await page.createCDPSession();
  const text = typeof expression === 'function' ? `(${expression})()` : expression;
  const { result, exceptionDetails } = await page.quietDevtools.send('Runtime.evaluate',
    { expression: text, userGesture: false, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  return result.value;
}

// Waits until the page's state says so (read without a gesture), checked every 50 ms.
export async function waitFor(page, predicate, timeout = 120000) {
  const end = Date.now() + timeout;
  for (;;) {
    let value = false;
    try { value = await read(page, predicate); } catch (e) { /* the page is between documents */ }
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${predicate}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Waits until the game has run `frames` more frames than now.
export async function waitFrames(page, frames) {
  const now = await read(page, '(window.Module && Module.frameCount) | 0');
  await waitFor(page, `((window.Module && Module.frameCount) | 0) >= ${now + frames}`, 60000 + frames * 100);
}

// Decodes an 8-bit RGB or RGBA, non-interlaced PNG into {width, height, channels, pixels}.
export function decodePng(bytes) {
  const buffer = Buffer.from(bytes);
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit non-interlaced PNGs');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('only RGB and RGBA PNGs');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The largest difference of any colour channel between two decoded pictures, and how many pixels differ.
export function compare(one, other) {
  if (one.width !== other.width || one.height !== other.height) return { largest: 255, pixels: -1 };
  let largest = 0;
  let pixels = 0;
  for (let i = 0; i < one.width * one.height; i++) {
    let differs = false;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(one.pixels[i * one.channels + k] - other.pixels[i * other.channels + k]);
      if (d > largest) largest = d;
      if (d > 0) differs = true;
    }
    if (differs) pixels++;
  }
  return { largest, pixels };
}

// The picture the canvas shows now, as a decoded PNG of its 800 × 600 pixels.
export async function canvasPicture(page) {
  const base64 = await page.evaluate(() =>
    document.getElementById('canvas').toDataURL('image/png').split(',')[1]);
  const bytes = Buffer.from(base64, 'base64');
  return { ...decodePng(bytes), png: bytes };
}

// A point of the picture (800 × 600 pixels) in page coordinates of the scaled canvas.
export async function pagePoint(page, x, y) {
  const box = await page.$eval('#canvas', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + ((x + 0.5) * box.width) / 800, y: box.top + ((y + 0.5) * box.height) / 600 };
}

// A save from the desktop build: the screenshot script's way into the park, the shovel, the save icon.
export function parkSave() {
  const folder = mkdtempSync(path.join(tmpdir(), 'mirelunde-touch-'));
  const script = readFileSync(path.join(sourceRoot, 'packaging/screenshots.script'), 'utf8')
    .replace(/^shot .*$/gm, '') +
    // the shovel in the sandpit, then the save icon
    '\nmove 160 368\ndown\nframes 1\nup\nframes 90\nmove 765 35\ndown\nframes 1\nup\nframes 5\n';
  writeFileSync(path.join(folder, 'save.script'), script);
  execFileSync(path.join(nativeBuild, 'mirelunde'), ['--test-script', 'save.script', '--savedir', folder],
    { cwd: folder,
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', XDG_CONFIG_HOME: folder } });
  const bytes = readFileSync(path.join(folder, 'save.dat'));
  rmSync(folder, { recursive: true, force: true });
  return bytes;
}

