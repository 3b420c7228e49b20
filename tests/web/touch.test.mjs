// On a phone-sized touch screen the item window opens with a tap on its box and an item is taken by a tap.
// The game is continued from a save made by the desktop build after it took the shovel in the park.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { canvasPicture, compare, launch, nativeBuild, open, pagePoint, serve, sourceRoot } from './harness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const phone = { width: 390, height: 844, deviceScaleFactor: 3 };

function region(picture, left, top, right, bottom) {
  const out = { width: right - left, height: bottom - top, channels: picture.channels };
  out.pixels = Buffer.alloc(out.width * out.height * out.channels);
  for (let y = top; y < bottom; y++) {
    picture.pixels.copy(out.pixels, (y - top) * out.width * out.channels,
      (y * picture.width + left) * picture.channels, (y * picture.width + right) * picture.channels);
  }
  return out;
}

// A save from the desktop build: the screenshot script's way into the park, the shovel, the save icon.
function parkSave() {
  const folder = mkdtempSync(path.join(tmpdir(), 'mirelunde-touch-'));
  const script = readFileSync(path.join(sourceRoot, 'packaging/screenshots.script'), 'utf8')
    .replace(/^shot .*$/gm, '') +
    // the shovel in the sandpit, then the save icon
    '\nmove 160 368\ndown\nframes 1\nup\nframes 90\nmove 765 35\ndown\nframes 1\nup\nframes 5\n';
  writeFileSync(path.join(folder, 'save.script'), script);
  execFileSync(path.join(nativeBuild, 'mirelunde'), ['--test-script', 'save.script', '--savedir', folder],
    { cwd: folder, env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  const bytes = readFileSync(path.join(folder, 'save.dat'));
  rmSync(folder, { recursive: true, force: true });
  return bytes;
}

async function tap(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

test('a phone player opens the item window and takes an item by taps', async () => {
  const save = parkSave();
  const server = await serve();
  const chromium = await launch();
  try {
    const page = await open(chromium.browser, server.url, {
      viewport: phone, touch: true, start: { files: { '/save/save.dat': Array.from(save) } },
    });
    await page.waitForFunction(() => window.mirelundeRunning === true, { timeout: 120000 });
    const width = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().width);
    assert.ok(width <= phone.width && width > 300, `the picture fits the phone's width (${width} px)`);
    await sleep(11000);
    await tap(page, 400, 425);  // "つづきから"
    await sleep(3000);
    const before = await canvasPicture(page);

    await tap(page, 36, 36);  // the item box
    await sleep(1000);
    const open1 = await canvasPicture(page);
    const strip = compare(region(open1, 62, 10, 114, 62), region(before, 62, 10, 114, 62));
    assert.ok(strip.pixels > 200, `the tap opened the item window (${strip.pixels} pixels changed)`);
    await sleep(1000);
    const stillOpen = compare(region(await canvasPicture(page), 62, 10, 114, 62), region(open1, 62, 10, 114, 62));
    assert.ok(stillOpen.pixels < 50, 'the window stays open after the tap');

    await tap(page, 88, 36);  // the first item: the shovel
    await sleep(500);
    await tap(page, 400, 560);  // elsewhere: the window closes
    await sleep(1500);
    const after = await canvasPicture(page);
    const closed = compare(region(after, 62, 10, 114, 62), region(before, 62, 10, 114, 62));
    assert.ok(closed.pixels < 50, 'a tap elsewhere closed the window');
    const slot = compare(region(after, 12, 12, 60, 60), region(before, 12, 12, 60, 60));
    assert.ok(slot.pixels > 100, `the item box holds the item now (${slot.pixels} pixels changed)`);
  } finally {
    await chromium.close();
    server.close();
  }
});
