// The page in another language: ?lang= shows the recorder's pixels in that language, and
// the panel, the caption and the words for screen readers are in it, beside the Japanese; the
// language list changes it in place, at the same step; a character without a glyph is named in
// the status.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  ENGINES,
  RECORD,
  canvasPixels,
  enginePixels,
  expectNoErrors,
  openEngine,
  openPage,
  pixelDifference,
  recorderShots,
  sessionWaitFor,
  waitFor,
} from './harness.mjs';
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

// Two scripts: Latin with its accents, and Hangul's double-width cells; and English, which is
// also the Japanese page's second language.
const CASES = [
  { language: 'de', back: 'Zurück', chapters: 'Kapitel' },
  { language: 'en', back: 'Back', chapters: 'Chapters' },
  { language: 'ko', back: '뒤로', chapters: '장' },
];

// One engine after another, each language in it.
for (const engine of ENGINES) {
  describe(engine, () => {
    for (const { language, back, chapters } of CASES) {
      test(`?lang=${language} shows the recorder's pixels and a panel in that language`, async () => {
        const first = firstShot(language);
        const s = await openEngine(engine, { address: `?lang=${language}` });
        try {
          await sessionWaitFor(s, 'waiting', { reads: 1 });
          const difference = pixelDifference(
            await enginePixels(s),
            first,
            `${engine}-lang-${language}`,
          );
          assert.equal(difference, null, difference ?? '');
          const seen = await s.evaluate((lang) => {
            const text = (selector) => document.querySelector(selector)?.textContent ?? null;
            // The bar's name a sighted user reads: the other one is 1 pixel, for screen readers.
            const shown = [...document.querySelectorAll('#back .name [lang]')].filter(
              (span) => span.getBoundingClientRect().width > 1,
            );
            return {
              back: text(`#back [lang="${lang}"]`),
              backShown: shown.map((span) => span.textContent),
              chapters: text(`#chapter-box [lang="${lang}"]`),
              caption: document.querySelector('#caption-en')?.lang,
              described: text(`#description [lang="${lang}"]`),
              list: document.getElementById('languages').value,
            };
          }, language);
          assert.equal(seen.back, back);
          assert.deepEqual(seen.backShown, [back]);
          assert.equal(seen.chapters, chapters);
          assert.equal(seen.caption, language);
          assert.ok(seen.described && seen.described.includes('A3'), seen.described);
          assert.equal(seen.list, language);
          expectNoErrors(await s.errors());
        } finally {
          await s.close();
        }
      });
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

// The page's own additions to its texts: the title's pause mark, and the answers a menu
// takes, joined as the language joins them.
test('the pause in the title and the menu’s answers are in the page’s language', async () => {
  const opened = await openPage({ address: '?lang=de#A3-menu' });
  try {
    await waitFor(opened.page, 'waiting', { reads: 1 });
    await opened.page.keyboard.insertText('ü');
    await opened.page.waitForFunction(() => document.getElementById('status').textContent !== '');
    const status = (lang) => document.querySelector(`#status [lang="${lang}"]`)?.textContent;
    assert.equal(
      await opened.page.evaluate(status, 'de'),
      '„ü“ kann man hier nicht eingeben: Das Menü nimmt 1 oder 2.',
    );
    assert.equal(
      await opened.page.evaluate(status, 'ja'),
      '「ü」は入力できません。メニューの答えは 1 か 2 です。',
    );
    await opened.page.keyboard.press('Control+P');
    await opened.page.waitForFunction(() => window.kikaku.paused);
    assert.equal(await opened.page.title(), 'DIN-Formate — Pause');
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.close();
  }
});

// The read at `step` waits.
const atStep = (page, step) =>
  page.waitForFunction(
    (name) => window.kikaku.state === 'waiting' && window.kikaku.step === name,
    step,
    { timeout: 20000 },
  );

// The keys up to A5-slide, read 10: three keys and "1" for each of two sheets, one more.
const TO_A5_SLIDE = 'a a a 1 <CR> a a a 1 <CR> a';

test('the language list changes the language in place: no reload, the same step, the recorder’s pixels', async () => {
  const opened = await openPage({ address: '#A5-slide' });
  const { page } = opened;
  try {
    await atStep(page, 'A5-slide');
    // A mark that a reload would lose.
    await page.evaluate(() => {
      window.sameDocument = true;
    });
    const runs = await page.evaluate(() => window.kikaku.runs);
    // At 2×, paused: the lesson starts again in the language chosen, at 2×, not paused.
    await page.keyboard.press('Control+F12');
    await page.keyboard.press('Control+P');
    await page.waitForFunction(() => window.kikaku.paused);
    await page.selectOption('#languages', 'ko');
    await page.waitForFunction((before) => window.kikaku.runs > before, runs);
    await atStep(page, 'A5-slide');
    const ko = recorderShots(TO_A5_SLIDE, { keysRunOut: true, language: 'ko' });
    const difference = pixelDifference(await canvasPixels(page), ko[9], 'in-place-ko');
    assert.equal(difference, null, difference ?? '');
    const seen = () =>
      page.evaluate(() => ({
        same: window.sameDocument === true,
        address: `${location.search}${location.hash}`,
        remembered: localStorage.getItem('kikaku.lang'),
        back: document.querySelector('#back .name span:last-child').textContent,
        backLang: document.querySelector('#back .name span:last-child').lang,
        caption: document.getElementById('caption-en').lang,
        list: document.getElementById('languages').value,
        title: document.title,
        language: document.documentElement.dataset.language ?? null,
        paused: window.kikaku.paused,
      }));
    assert.deepEqual(await seen(), {
      same: true,
      address: '?lang=ko#A5-slide',
      remembered: 'ko',
      back: '뒤로',
      backLang: 'ko',
      caption: 'ko',
      list: 'ko',
      title: '종이 규격 — 2×',
      language: 'ko',
      paused: false,
    });
    // Back to Japanese: the page's English comes back, the program's Japanese with it.
    await page.selectOption('#languages', 'ja');
    await page.waitForFunction((before) => window.kikaku.runs > before + 1, runs);
    await atStep(page, 'A5-slide');
    const ja = recorderShots(TO_A5_SLIDE, { keysRunOut: true });
    assert.equal(pixelDifference(await canvasPixels(page), ja[9], 'in-place-ja'), null);
    assert.deepEqual(await seen(), {
      same: true,
      address: '?lang=ja#A5-slide',
      remembered: 'ja',
      back: 'Back',
      backLang: 'en',
      caption: 'en',
      list: 'ja',
      title: '規格の紙 — 2×',
      language: null,
      paused: false,
    });
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.close();
  }
});

// The lesson shows no character outside its glyphs: the page is handed the program's notice
// as the program hands it over (screen/web/page.cpp), which the recorder's tests make from a
// screen that holds such characters.
test('characters without a glyph are named once in the status, in the page’s language, and in the console', async () => {
  const opened = await openPage({ address: '?lang=de' });
  const { page } = opened;
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') warnings.push(message.text());
  });
  try {
    await atStep(page, 'A3-turn');
    const notice = 'no glyph for \u201c\u0e01\u201d (U+0E01)';
    await page.evaluate((text) => window.Module.kikakuPage.missingGlyphs(text), notice);
    const status = (lang) => document.querySelector(`#status [lang="${lang}"]`)?.textContent;
    await page.waitForFunction(status, 'de');
    assert.equal(
      await page.evaluate(status, 'de'),
      'Diese Zeichen können nicht angezeigt werden: \u201c\u0e01\u201d (U+0E01)',
    );
    assert.equal(
      await page.evaluate(status, 'ja'),
      '表示できない文字があります: \u201c\u0e01\u201d (U+0E01)',
    );
    assert.deepEqual(warnings, [`kikaku: ${notice}`]);
    // The next key ends it.
    await page.keyboard.press('a');
    await atStep(page, 'A3-slide');
    assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '');
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.close();
  }
});

test('?lang= stays in the address through a chapter, Back and Skip', async () => {
  const opened = await openPage({ address: '?lang=de' });
  const { page } = opened;
  try {
    await atStep(page, 'A3-turn');
    const visits = [
      ['A5-enlarge', () => page.selectOption('#chapters', 'A5-enlarge')],
      ['A5-slide', () => page.click('#back')],
      ['A5-enlarge', () => page.click('#skip')],
    ];
    for (const [step, visit] of visits) {
      await visit();
      await atStep(page, step);
      assert.equal(new URL(page.url()).search, '?lang=de', `at ${step}`);
      await page.waitForURL((url) => url.hash === `#${step}`);
    }
    // The address as it is now opens the same step in the same language.
    await page.reload();
    await atStep(page, 'A5-enlarge');
    assert.equal(await page.locator('#back [lang="de"]').textContent(), 'Zurück');
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.close();
  }
});
