// Played at the page's own pace: a new game saved in the browser's storage is offered again after a reload and
// continues; saves write the storage back one at a time, and a write-back that fails is told to the player.
// Also prints the frame rate and the longest frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPicture, compare, launch, open, pagePoint, serve, waitFor, waitFrames } from './harness.mjs';

const kMenuFrames = 560;  // the title's menu appears after its opening (540 frames)

// The part of a picture inside a rectangle, for comparing one region.
function region(picture, left, top, right, bottom) {
  const out = { width: right - left, height: bottom - top, channels: picture.channels };
  out.pixels = Buffer.alloc(out.width * out.height * out.channels);
  for (let y = top; y < bottom; y++) {
    picture.pixels.copy(out.pixels, (y - top) * out.width * out.channels,
      (y * picture.width + left) * picture.channels, (y * picture.width + right) * picture.channels);
  }
  return out;
}

async function click(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await waitFrames(page, 2);
  await page.mouse.up();
}

test('a game saved in the page continues after a reload', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const page = await open(chromium.browser, server.url);
    await waitFor(page, () => window.mirelundeRunning === true);
    await page.evaluate(() => { Module.frameTimes = []; });
    await waitFrames(page, kMenuFrames);
    const freshTitle = await canvasPicture(page);
    await click(page, 400, 325);  // "はじめる"

    // Read through the intro until the save icon takes a save (the storage is written back once).
    let saved = false;
    for (let round = 0; round < 60 && !saved; round++) {
      for (let i = 0; i < 10; i++) {
        await click(page, 400, 300);
        await waitFrames(page, 4);
      }
      await click(page, 765, 35);
      await waitFrames(page, 18);
      saved = await page.evaluate(() => !!(Module.keepFiles && Module.keepFiles.runs > 0));
    }
    assert.ok(saved, 'the save icon saved the game');
    await waitFor(page, () => !Module.keepFiles.running, 30000);

    const times = await page.evaluate(() => Module.frameTimes);
    const starts = times.filter((_, i) => i % 2 === 0);
    let longestGap = 0;
    let longestFrame = 0;
    for (let i = 1; i < starts.length; i++) longestGap = Math.max(longestGap, starts[i] - starts[i - 1]);
    for (let i = 0; i < times.length; i += 2) longestFrame = Math.max(longestFrame, times[i + 1] - times[i]);
    const seconds = (starts[starts.length - 1] - starts[0]) / 1000;
    console.log(`frames: ${starts.length} in ${seconds.toFixed(1)} s = ${(starts.length / seconds).toFixed(1)} ` +
      `a second; longest gap between frames ${longestGap.toFixed(1)} ms; longest frame ${longestFrame.toFixed(1)} ms`);

    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => window.mirelundeRunning === true);
    const exists = await page.evaluate(() => Module.FS.analyzePath('/save/save.dat').exists);
    assert.ok(exists, 'the save is read back from the browser storage');
    await waitFrames(page, kMenuFrames);
    const title = await canvasPicture(page);
    const entry = compare(region(title, 275, 400, 525, 450), region(freshTitle, 275, 400, 525, 450));
    assert.ok(entry.pixels > 200, `"つづきから" is offered (${entry.pixels} pixels differ from the first title)`);

    await click(page, 400, 425);  // "つづきから"
    await waitFrames(page, 180);
    const continued = await canvasPicture(page);
    assert.ok(compare(continued, title).pixels > 100000, 'the game continues away from the title');

    // Saves made in quick succession write the storage back one at a time, never two at once.
    await page.evaluate(() => {
      const syncfs = Module.FS.syncfs;
      Module.syncs = { inFlight: 0, most: 0, calls: 0 };
      Module.FS.syncfs = (populate, callback) => {
        Module.syncs.calls++;
        Module.syncs.most = Math.max(Module.syncs.most, ++Module.syncs.inFlight);
        syncfs.call(Module.FS, populate, (error) => {
          Module.syncs.inFlight--;
          callback(error);
        });
      };
    });
    for (let i = 0; i < 11; i++) await click(page, 765, 35);
    await waitFor(page, () => !Module.keepFiles.running, 30000);
    const syncs = await page.evaluate(() => Module.syncs);
    assert.ok(syncs.calls >= 1, 'the saves were written back');
    assert.equal(syncs.most, 1, `${syncs.calls} write-backs, never two at once`);

    // A write-back that fails is told in the remark window, as a save that fails on the desktop.
    const remark = (picture) => region(picture, 10, 550, 800, 600);
    let before = await canvasPicture(page);
    for (let round = 0; round < 10; round++) {  // until an earlier remark has gone
      await waitFrames(page, 60);
      const now = await canvasPicture(page);
      const steady = compare(remark(now), remark(before)).pixels === 0;
      before = now;
      if (steady) break;
    }
    await page.evaluate(() => {
      Module.FS.syncfs = (populate, callback) => setTimeout(() => callback(new Error('no room left')), 0);
    });
    await click(page, 765, 35);
    await waitFor(page, () => !Module.keepFiles.running, 30000);
    await waitFrames(page, 30);
    const failed = await canvasPicture(page);
    const told = compare(remark(failed), remark(before));
    assert.ok(told.pixels > 200, `the remark window tells of the failure (${told.pixels} pixels changed)`);
    assert.equal(await page.evaluate(() => Module.keepFiles.failed), false, 'the game took the failure');
  } finally {
    await chromium.close();
    server.close();
  }
});
