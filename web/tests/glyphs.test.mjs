// glyphs.bin, the code page's glyph rows that kikaku.wasm does not carry, in headless
// Chromium: once the program has yielded, every row of it lies in the program's glyph rows,
// in its place; a glyphs.bin cut off, stalled, missing from the server or of another build is told
// as the page's other files are (after the first picture, which never waits for it), and
// "Try again" fetches it again.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { inflateSync } from 'node:zlib';

import { SITE_DIR, openPage, siteAddress, waitFor } from './harness.mjs';
import { host } from './hosts.mjs';

const ROW_BYTES = 32; // a glyph: 16 rows of 16 bits

// glyphs.bin's values: planes of bytes, the high bytes first, deflated (screen/packed_table.h).
function deferredRows(bytes) {
  const planes = inflateSync(bytes);
  const count = planes.length / 2;
  return Uint16Array.from({ length: count }, (_, i) => (planes[i] << 8) | planes[count + i]);
}

test("glyphs.bin's rows are in the program's glyph rows once it yields, each in its place", async () => {
  const rows = deferredRows(readFileSync(join(SITE_DIR, siteAddress('glyphs.bin'))));
  const glyphs = rows.length / 16;
  const carried = (g) => rows.subarray(16 * g, 16 * g + 16).some((row) => row !== 0);
  const deferred = Array.from({ length: glyphs }, (_, g) => g).filter(carried);
  // The file holds most of the code page's glyphs: the kanji the lesson does not show.
  assert.ok(deferred.length > glyphs / 2, `${deferred.length} of ${glyphs} glyphs deferred`);
  const { page, close } = await openPage();
  try {
    await waitFor(page, 'waiting');
    // The rows of the last deferred glyph, wherever they are found in memory, place the
    // whole table there (a glyph of the same shape may lie elsewhere too); at one such place
    // every deferred row must hold its value.
    const last = deferred.at(-1);
    const mismatches = await page.evaluate(
      ({ values, last, rowBytes }) => {
        const heap = window.Module.HEAPU8;
        const wanted = new Uint8Array(new Uint16Array(values.slice(16 * last, 16 * last + 16)).buffer);
        const wrongAt = (base) => {
          if (base < 0 || base + 2 * values.length > heap.length) return ['outside memory'];
          const view = new Uint16Array(heap.buffer, base, values.length);
          const wrong = [];
          values.forEach((value, i) => {
            if (value !== 0 && view[i] !== value && wrong.length < 5) wrong.push(`row ${i}: ${view[i]} not ${value}`);
          });
          return wrong;
        };
        let best = ['the last deferred glyph is nowhere in memory'];
        for (let at = 0; at + rowBytes <= heap.length && best.length > 0; at += 2) {
          if (heap[at] !== wanted[0] || heap[at + 1] !== wanted[1]) continue;
          if (wanted.every((byte, i) => heap[at + i] === byte)) best = wrongAt(at - last * rowBytes);
        }
        return best;
      },
      { values: Array.from(rows), last, rowBytes: ROW_BYTES },
    );
    assert.deepEqual(mismatches, []);
  } finally {
    await close();
  }
});

// Faults of glyphs.bin in a copy of the site: `spoil` breaks it, `mend` mends it.
const NETWORK = ['ネットワークを確かめて', 'glyphs.bin could not be loaded. Check the network'];
const FAULTS = [
  {
    what: 'cut off (the connection drops)',
    spoil: (path, site) => (site.faults.drop = (requested) => requested.endsWith(basename(path))),
    mend: (path, site) => (site.faults.drop = () => false),
    says: NETWORK,
  },
  {
    what: 'stalled (the link brings nothing more)',
    spoil: (path, site) => (site.faults.stall = (requested) => requested.endsWith(basename(path))),
    mend: (path, site) => (site.faults.stall = () => false),
    says: NETWORK,
    // The page gives a download 30 s without a byte before it calls it stalled.
    within: 45000,
  },
  {
    what: 'missing from the server',
    spoil: (path) => rmSync(path),
    mend: (path) => writeFileSync(path, readFileSync(join(SITE_DIR, basename(path)))),
    says: ['サーバーにありません（HTTP 404）', 'glyphs.bin is not on the server (HTTP 404)'],
  },
  {
    what: 'of another build (a byte changed)',
    spoil: (path) => {
      const bytes = readFileSync(path);
      bytes[bytes.length >> 1] ^= 0x5a;
      writeFileSync(path, bytes);
    },
    mend: (path) => writeFileSync(path, readFileSync(join(SITE_DIR, basename(path)))),
    says: ['glyphs.bin が別の版のもの', "glyphs.bin is not this version's"],
  },
];

for (const { what, spoil, mend, says, within } of FAULTS) {
  test(`glyphs.bin ${what}: the page says so in both languages, and Try again goes on with the lesson once it is mended`, async () => {
    const dir = mkdtempSync(join(tmpdir(), 'kikaku-glyphs-'));
    cpSync(SITE_DIR, dir, { recursive: true });
    const name = siteAddress('glyphs.bin');
    for (const copy of ['', '.gz', '.br']) rmSync(join(dir, name + copy), { force: true });
    writeFileSync(join(dir, name), readFileSync(join(SITE_DIR, name)));
    const site = await host(dir);
    spoil(join(dir, name), site);
    const { page, close } = await openPage({ url: site.url });
    try {
      await waitFor(page, 'failed', { timeout: within });
      const [japanese, english] = await page.evaluate(() =>
        ['ja', 'en'].map((lang) => document.querySelector(`#status [lang="${lang}"]`).textContent),
      );
      assert.ok(japanese.includes(says[0]), japanese);
      assert.ok(english.includes(says[1]), english);
      mend(join(dir, name), site);
      await page.click('#retry');
      await waitFor(page, 'waiting');
      assert.equal(await page.locator('#retry').count(), 0);
    } finally {
      await close();
      await site.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
