// Every character the game writes turns into the same Shift_JIS bytes in the browser build (whose C library has
// no code page 932) as code page 932 gives, and back into the same character.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { existsSync } from 'node:fs';
import { sourceRoot, webBuild } from './harness.mjs';

// Debian's python, which has the font tools.
const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

test('the browser build converts every character of the texts as code page 932 does', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'mirelunde-sjis-'));
  try {
    const characters = path.join(folder, 'characters.txt');
    const expected = path.join(folder, 'cp932.txt');
    const charset = path.join(sourceRoot, 'tools/web_charset.py');
    execFileSync(python, [charset, 'list', sourceRoot, characters]);
    execFileSync(python, [charset, 'sjis', characters, expected]);
    const run = execFileSync('node', ['--no-experimental-fetch', path.join(webBuild, 'sjis_check.js'), characters],
      { env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } }).toString();
    const want = readFileSync(expected, 'utf8').trim().split('\n');
    const got = run.trim().split('\n');
    assert.ok(want.length > 300, `the texts use ${want.length} characters`);
    assert.deepEqual(got, want);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('the font the page loads has a glyph for every character of the texts', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'mirelunde-glyphs-'));
  try {
    const characters = path.join(folder, 'characters.txt');
    const charset = path.join(sourceRoot, 'tools/web_charset.py');
    execFileSync(python, [charset, 'list', sourceRoot, characters]);
    execFileSync(python, [charset, 'glyphs', path.join(webBuild, 'files/font/mincho.ttf'), characters]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
