// On a phone-sized touch screen the item window opens with a tap on its box and an item is taken by a tap.
// The game is continued from a save made by the desktop build after it took the shovel in the park.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { canvasPicture, launch, open, pagePoint, parkSave, serve, waitFor, waitFrames } from './harness.mjs';

const phone = { width: 390, height: 844, deviceScaleFactor: 3 };
const kMenuFrames = 560;  // the title's menu appears after its opening (540 frames)

// Pixels of a region that differ clearly (by more than the slow drift of the evening sky) between two pictures.
function changed(one, other, left, top, right, bottom) {
  let count = 0;
  for (let y = top; y < bottom; y++) {
    for (let x = left; x < right; x++) {
      const i = (y * one.width + x) * one.channels;
      const j = (y * other.width + x) * other.channels;
      const d = Math.max(...[0, 1, 2].map((k) => Math.abs(one.pixels[i + k] - other.pixels[j + k])));
      if (d > 40) count++;
    }
  }
  return count;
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
    await waitFor(page, () => window.mirelundeRunning === true);
    const width = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().width);
    assert.ok(width <= phone.width && width > 300, `the picture fits the phone's width (${width} px)`);
    await waitFrames(page, kMenuFrames);
    await tap(page, 400, 425);  // "つづきから"
    await waitFrames(page, 180);
    const before = await canvasPicture(page);

    await tap(page, 36, 36);  // the item box
    await waitFrames(page, 60);
    const open1 = await canvasPicture(page);
    const strip = changed(open1, before, 66, 12, 110, 60);
    assert.ok(strip > 200, `the tap opened the item window (${strip} pixels changed)`);
    await waitFrames(page, 60);
    const stillOpen = changed(await canvasPicture(page), open1, 66, 12, 110, 60);
    assert.ok(stillOpen < 50, 'the window stays open after the tap');

    await tap(page, 88, 36);  // the first item: the shovel
    await waitFrames(page, 30);
    await tap(page, 400, 560);  // elsewhere: the window closes
    await waitFrames(page, 90);
    const after = await canvasPicture(page);
    const kept = path.join(tmpdir(), 'mirelunde-web-touch');
    mkdirSync(kept, { recursive: true });
    for (const [name, picture] of Object.entries({ before, open: open1, after })) {
      writeFileSync(path.join(kept, name + '.png'), picture.png);
    }
    const closed = changed(after, before, 66, 12, 110, 60);
    assert.ok(closed < 50, `a tap elsewhere closed the window (${closed} pixels differ)`);
    const slot = changed(after, before, 12, 12, 60, 60);
    assert.ok(slot > 100, `the item box holds the item now (${slot} pixels changed)`);
  } finally {
    await chromium.close();
    server.close();
  }
});
