// The page in another language: ?lang= shows the recorder's pixels in that language, and
// the panel, the caption and the words for screen readers are in it, beside the Japanese.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { RECORD, canvasPixels, openPage, pixelDifference, waitFor } from './harness.mjs';
import { decodePng } from './png.mjs';

// The recorder's first shot (the first read) in `language`; its keys run out there.
function firstShot(language) {
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-shots-'));
  try {
    spawnSync(RECORD, ['--keys', '', '--shots', dir, '--lang', language], { stdio: 'ignore' });
    const [first] = readdirSync(dir).filter((name) => name.endsWith('.png')).sort();
    return decodePng(readFileSync(join(dir, first))).rgba;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const CASES = [
  { language: 'de', back: 'Zurück', chapters: 'Kapitel' },
  { language: 'ko', back: '뒤로', chapters: '장' },
];

for (const { language, back, chapters } of CASES) {
  test(`?lang=${language} shows the recorder's pixels and a panel in that language`, async () => {
    const opened = await openPage({ address: `?lang=${language}` });
    try {
      await waitFor(opened.page, 'waiting', { reads: 1 });
      const difference = pixelDifference(
        await canvasPixels(opened.page),
        firstShot(language),
        `lang-${language}`,
      );
      assert.equal(difference, null, difference ?? '');
      const seen = await opened.page.evaluate((lang) => {
        const text = (selector) => document.querySelector(selector)?.textContent ?? null;
        return {
          back: text(`#back [lang="${lang}"]`),
          chapters: text(`#chapter-box [lang="${lang}"]`),
          caption: document.querySelector('#caption-en')?.lang,
          described: text(`#description [lang="${lang}"]`),
          list: document.getElementById('languages').value,
        };
      }, language);
      assert.equal(seen.back, back);
      assert.equal(seen.chapters, chapters);
      assert.equal(seen.caption, language);
      assert.ok(seen.described && seen.described.includes('A3'), seen.described);
      assert.equal(seen.list, language);
      assert.deepEqual(opened.errors, []);
    } finally {
      await opened.close();
    }
  });
}

test('the browser language is offered, in it, and nothing switches by itself', async () => {
  const opened = await openPage({
    init: () => Object.defineProperty(navigator, 'languages', { get: () => ['de-AT', 'ja'] }),
  });
  try {
    await waitFor(opened.page, 'waiting', { reads: 1 });
    const offer = opened.page.locator('#language-offer button');
    assert.equal(await offer.textContent(), 'Auf Deutsch ansehen');
    assert.equal(await opened.page.evaluate(() => document.getElementById('languages').value), 'ja');
    await offer.click();
    await opened.page.waitForURL(/lang=de/);
    await waitFor(opened.page, 'waiting', { reads: 1 });
    assert.equal(await opened.page.locator('#back [lang="de"]').textContent(), 'Zurück');
  } finally {
    await opened.close();
  }
});
