// The lesson's channels, made from the built site as `./run package` makes them: the one
// file runs the whole lesson from disk in Chromium and Firefox, exact at every read, asking
// for no other file; the site's zip holds the site; the SCORM package's manifest is
// well-formed and names exactly the files the package holds, and the package runs in a test
// LMS (lms.mjs). One browser at a time: the other test files run beside this one.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { makeChannels } from '../make_channels.mjs';
import { siteName } from '../make_site.mjs';
import { SITE_DIR, enginePixels, openFile, pixelDifference, recorderShots } from './harness.mjs';
import { temporary } from './hosts.mjs';
import { lmsTests } from './lms.mjs';

// A whole run: a key at each wait, "1" at each continue menu, "2" at the final one.
const SHEET_KEYS = [['a'], ['a'], ['a']];
const WHOLE_RUN = [
  ...[1, 2, 3].flatMap(() => [...SHEET_KEYS, ['1', 'Enter']]),
  ...SHEET_KEYS,
  ['2', 'Enter'],
];
const recorderScript = (run) =>
  run.map((keys) => keys.map((key) => (key === 'Enter' ? '<CR>' : key)).join(' ')).join(' ');

let out;
let made;
before(async () => {
  out = temporary('channels');
  made = await makeChannels({ site: SITE_DIR, out, version: '0.0.0-test' });
});
after(() => rmSync(out, { recursive: true, force: true }));

const listed = (zip) =>
  execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).split('\n').filter(Boolean).sort();

// Files under `dir`, as paths relative to it.
function filesUnder(dir, prefix = '') {
  return readdirSync(join(dir, prefix), { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(dir, join(prefix, entry.name)) : [join(prefix, entry.name)],
  );
}

// Waits for the program to be `state` at read `reads` (any read when null).
const waitFor = (s, state, reads = null, after = null) =>
  s.until(
    ([wanted, read, waits]) =>
      window.kikaku.state === wanted &&
      (read === null || window.kikaku.reads === read) &&
      (waits === null || window.kikaku.waits > waits),
    [state, reads, after],
    `${state} at read ${reads}`,
  );

// Types the keys of each read of `run`, from read 1, checking the pixels at every read and
// at the end against `shots`.
async function runThrough(s, run, shots) {
  for (const [index, keys] of run.entries()) {
    const read = index + 1;
    await waitFor(s, 'waiting', read);
    const difference = pixelDifference(await enginePixels(s), shots[index], `file-${read}`);
    assert.equal(difference, null, `${s.engine}, read ${read}: ${difference}`);
    for (const [at, key] of keys.entries()) {
      const { waits } = await s.evaluate(() => ({ waits: window.kikaku.waits }));
      await s.press(key);
      if (at + 1 < keys.length) await waitFor(s, 'waiting', read, waits);
    }
  }
  await waitFor(s, 'ended');
  const difference = pixelDifference(await enginePixels(s), shots[run.length], 'file-end');
  assert.equal(difference, null, `${s.engine}, at the end: ${difference}`);
}

describe('the one file', () => {
  for (const engine of ['chromium', 'firefox']) {
    test(`opened from disk in ${engine}, runs the whole lesson exactly and asks for no other file`, async () => {
      const shots = recorderShots(recorderScript(WHOLE_RUN));
      assert.equal(shots.length, WHOLE_RUN.length + 1);
      // Alone in its folder, as on a USB stick.
      const stick = temporary('stick');
      const file = join(stick, 'kikaku.html');
      copyFileSync(made.html, file);
      const s = await openFile(engine, file);
      try {
        // 8× pace: the runtime keeps these keys for itself.
        for (let i = 0; i < 3; i += 1) await s.press('Control+F12');
        await runThrough(s, WHOLE_RUN, shots);
        const seen = await s.evaluate(() => ({
          resources: performance.getEntriesByType('resource').map((entry) => entry.name),
          refused: window.kikakuRefused,
          wasm: window.kikaku.wasm,
          workers: 'serviceWorker' in navigator ? navigator.serviceWorker.controller : null,
        }));
        assert.deepEqual(seen.resources, [], 'no resource loaded');
        assert.deepEqual(seen.refused, [], 'nothing refused by the CSP');
        assert.equal(seen.wasm.received, seen.wasm.total, 'the whole wasm, of the size built');
        assert.equal(seen.workers, null, 'no service worker');
        assert.deepEqual(s.requests, [], 'no request for another file');
        assert.deepEqual(s.foreign, [], 'no request for the network');
        assert.deepEqual(await s.errors(), [], 'no error on the page');
      } finally {
        await s.close();
        rmSync(stick, { recursive: true, force: true });
      }
    });
  }

  // The catalogs travel inside it: a language named in its address shows at once.
  for (const engine of ['chromium', 'firefox']) {
    test(`opened from disk in ${engine} with ?lang=ko, shows the lesson in Korean`, async () => {
      const [first] = recorderShots(recorderScript(WHOLE_RUN), { language: 'ko' });
      const stick = temporary('stick');
      const file = join(stick, 'kikaku.html');
      copyFileSync(made.html, file);
      const s = await openFile(engine, file, { address: '?lang=ko' });
      try {
        await waitFor(s, 'waiting', 1);
        const difference = pixelDifference(await enginePixels(s), first, 'file-ko');
        assert.equal(difference, null, `${engine}: ${difference}`);
        const back = () => document.querySelector('#back [lang="ko"]')?.textContent;
        assert.equal(await s.evaluate(back), '뒤로');
        assert.deepEqual(s.requests, [], 'no request for another file');
        assert.deepEqual(await s.errors(), [], 'no error on the page');
      } finally {
        await s.close();
        rmSync(stick, { recursive: true, force: true });
      }
    });
  }

  test('carries its scripts, style, wasm and icon inline and names no other file', () => {
    const html = readFileSync(made.html, 'utf8');
    assert.doesNotMatch(html, /\s(src|href)="(?!data:)[^"]*"/, 'an address of another file');
    assert.doesNotMatch(html, /rel="(manifest|preload)"/);
    const policy = html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
    assert.match(
      policy,
      // The page's module, the program and the poster's script (first.js).
      /^default-src 'none'; script-src 'sha256-[^']+' 'sha256-[^']+' 'sha256-[^']+' 'wasm-unsafe-eval'; style-src 'sha256-[^']+'; img-src data:;/,
    );
  });
});

test('the web zip holds the site as built, its precompressed copies among it', () => {
  const files = listed(made.web);
  assert.deepEqual(files, filesUnder(SITE_DIR).sort());
  const wasm = siteName(SITE_DIR, 'kikaku.wasm');
  for (const name of ['index.html', wasm, `${wasm}.gz`, `${wasm}.br`, 'sw.js'])
    assert.ok(files.includes(name), name);
});

test('the SCORM package: a well-formed SCORM 1.2 manifest at its root naming exactly its files', () => {
  const dir = temporary('scorm-manifest');
  try {
    execFileSync('unzip', ['-q', made.scorm, '-d', dir]);
    const manifest = join(dir, 'imsmanifest.xml');
    execFileSync('xmllint', ['--noout', manifest]);
    const xpath = (expression) =>
      execFileSync('xmllint', ['--xpath', expression, manifest], { encoding: 'utf8' }).trim();
    const local = (name) => `*[local-name()='${name}']`;
    assert.equal(xpath(`string(//${local('schemaversion')})`), '1.2');
    assert.equal(xpath(`string(//${local('schema')})`), 'ADL SCORM');
    assert.equal(xpath(`count(//${local('organization')})`), '1');
    assert.equal(xpath(`count(//${local('resource')})`), '1');
    assert.equal(xpath(`string(//${local('resource')}/@*[local-name()='scormtype'])`), 'sco');
    const defaults = xpath(`string(//${local('organizations')}/@default)`);
    assert.equal(xpath(`string(//${local('organization')}/@identifier)`), defaults);
    const launch = xpath(`string(//${local('resource')}/@href)`);
    assert.equal(launch, 'index.html');
    const named = xpath(`//${local('file')}/@href`)
      .split(/\s+/)
      .map((attribute) => attribute.match(/^href="(.*)"$/)[1])
      .sort();
    assert.ok(named.includes(launch), 'the SCO is among its files');
    const held = filesUnder(dir)
      .filter((file) => file !== 'imsmanifest.xml')
      .sort();
    assert.deepEqual(named, held, 'the files named are the files held');
    assert.deepEqual(listed(made.scorm), ['imsmanifest.xml', ...held].sort());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

lmsTests(() => made);
