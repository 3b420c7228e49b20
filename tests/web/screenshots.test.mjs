// The game's screenshot script played in the page gives the pictures the desktop build gives.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { compare, decodePng, launch, nativeBuild, open, serve, sourceRoot, waitFor } from './harness.mjs';

const script = readFileSync(path.join(sourceRoot, 'packaging/screenshots.script'), 'utf8');
const shots = [...script.matchAll(/^shot\s+(\S+)/gm)].map((match) => match[1]);

test('the screenshot script gives the desktop build\'s pictures', async () => {
  assert.ok(shots.length > 0, 'the script takes screenshots');
  // The desktop build, headless.
  const nativeFolder = mkdtempSync(path.join(tmpdir(), 'mirelunde-native-shots-'));
  execFileSync(path.join(nativeBuild, 'mirelunde'),
    ['--test-script', path.join(sourceRoot, 'packaging/screenshots.script')],
    { cwd: nativeFolder, env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy',
      XDG_DATA_HOME: nativeFolder, XDG_CONFIG_HOME: nativeFolder } });  // no save or settings: a first visit

  const server = await serve();
  const chromium = await launch();
  try {
    const page = await open(chromium.browser, server.url, {
      start: {
        arguments: ['--test-script', '/screenshots.script', '--datadir', '/data', '--savedir', '/save'],
        files: { '/screenshots.script': script },
      },
    });
    await waitFor(page, () => window.mirelundeEnded === true, 300000);
    for (const shot of shots) {
      const bytes = Buffer.from(await page.evaluate((name) => Array.from(Module.FS.readFile('/' + name)), shot));
      const web = decodePng(bytes);
      const native = decodePng(readFileSync(path.join(nativeFolder, shot)));
      const difference = compare(web, native);
      if (difference.largest > 1) {
        // Both pictures are kept for a look.
        const kept = path.join(tmpdir(), 'mirelunde-web-shots');
        mkdirSync(kept, { recursive: true });
        writeFileSync(path.join(kept, 'web-' + shot), bytes);
        writeFileSync(path.join(kept, 'desktop-' + shot), readFileSync(path.join(nativeFolder, shot)));
      }
      assert.ok(difference.largest <= 1,
        `${shot}: ${difference.pixels} pixels differ, by up to ${difference.largest} levels`);
    }
    assert.deepEqual(page.messages.filter((m) => /abort|exception|RuntimeError/i.test(m)), []);
  } finally {
    await chromium.close();
    server.close();
    rmSync(nativeFolder, { recursive: true, force: true });
  }
});
