// The lesson heard as well as seen: the live region under the picture tells each message
// once, with what the picture shows in words, in Japanese and English (the sheet, its size,
// what the animation showed); the echo of a menu is never told; the status stays in the
// accessibility tree while empty; names keep their languages.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { CAPTIONS, caption, expectNoErrors, openPage, waitFor } from './harness.mjs';

// The picture in words, as the live region has it now: [Japanese, English].
const described = (page) =>
  page.$$eval('#caption #description [lang]', (parts) => parts.map((p) => [p.lang, p.textContent]));

// The accessible name and description of the element `selector`, as Chromium has them.
async function accessible(page, selector) {
  const devtools = await page.context().newCDPSession(page);
  const { root } = await devtools.send('DOM.getDocument');
  const { nodeId } = await devtools.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  const { nodes } = await devtools.send('Accessibility.getPartialAXTree', {
    nodeId,
    fetchRelatives: false,
  });
  await devtools.detach();
  const [node] = nodes;
  return { role: node.role?.value, name: node.name?.value, description: node.description?.value };
}

// Each read of a run that stops after the second sheet: the key typed, the keys typed at a
// menu before its answer, and a part of what the picture shows in English.
const READS = [
  { keys: ['x'], shows: 'The A3 sheet (420 × 297 mm) shows its two halves, each 210 × 297 mm' },
  { keys: ['x'], shows: 'it now lies on its long side, 297 × 210 mm' },
  { keys: ['x'], shows: 'slid to the left edge: it lies in the bottom left corner of the A3 sheet' },
  { keys: ['2', 'Backspace', '1', 'Enter'], shows: 'covers the A3 sheet again' },
  { keys: ['x'], shows: 'The A4 sheet (297 × 210 mm) shows its two halves, each 148.5 × 210 mm' },
  { keys: ['x'], shows: '210 × 148.5 mm' },
  { keys: ['x'], shows: 'the bottom left corner of the A4 sheet' },
  {
    keys: ['2', 'Enter'],
    shows: "Half of A4 is A5, 210 × 148.5 mm (the exact half; the standard's A5 is 148 × 210 mm",
  },
  // The final menu asks again after an answer it does not take, then ends.
  { keys: ['3', 'Enter'], shows: 'Half of A4 is A5' },
  { keys: ['2', 'Enter'], shows: 'Half of A4 is A5' },
];
const TOLD = [
  CAPTIONS.sliding,
  CAPTIONS.enlarging,
  CAPTIONS.continue,
  ['用紙の半分です。', 'Half of the sheet.'],
  CAPTIONS.turning,
  CAPTIONS.sliding,
  CAPTIONS.enlarging,
  CAPTIONS.continue,
  CAPTIONS.final,
  CAPTIONS.final,
];

test('the live region tells each message once, with the picture in words in both languages, and never a menu’s echo', async () => {
  const { page, errors, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
    await waitFor(page, 'waiting', { reads: 1 });
    assert.deepEqual(await caption(page), CAPTIONS.turning);
    // What the live region tells from now on: each change of its content.
    await page.evaluate(() => {
      window.told = [];
      const live = document.getElementById('caption');
      new MutationObserver(() => {
        const line = (lang) => live.querySelector(`[lang="${lang}"]`).textContent;
        window.told.push([line('ja'), line('en')]);
      }).observe(live, { childList: true, subtree: true, characterData: true });
    });
    for (const [index, read] of READS.entries()) {
      await waitFor(page, 'waiting', { reads: index + 1 });
      const [ja, en] = await described(page);
      assert.equal(ja[0], 'ja');
      assert.ok(ja[1].length > 0, `read ${index + 1}: the picture in Japanese`);
      assert.equal(en[0], 'en');
      assert.ok(en[1].includes(read.shows), `read ${index + 1}: “${en[1]}”`);
      for (const [at, key] of read.keys.entries()) {
        const { waits } = await page.evaluate(() => window.kikaku);
        await page.keyboard.press(key);
        if (at + 1 < read.keys.length) {
          await waitFor(page, 'waiting', { reads: index + 1, after: waits });
        }
      }
    }
    await waitFor(page, 'ended');
    const told = (await page.evaluate(() => window.told)).filter(([ja]) => ja !== '');
    assert.deepEqual(told, TOLD);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('the halving tells the sheet and its size; the status is in the accessibility tree while empty and says the end', async () => {
  const { page, errors, close } = await openPage();
  try {
    await page.waitForFunction(() => document.getElementById('caption-ja').textContent !== '');
    assert.deepEqual(await caption(page), ['用紙の半分です。', 'Half of the sheet.']);
    const [ja, en] = await described(page);
    assert.match(ja[1], /^A3 の用紙、420 × 297 mm です。/);
    assert.match(en[1], /^The A3 sheet, 420 × 297 mm\. .* each half is 210 × 297 mm\.$/);

    assert.equal(await page.textContent('#status'), '');
    assert.equal(await page.getByRole('status').count(), 1, 'the empty status is in the tree');
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
    for (const [read, keys] of [[1, ['x']], [2, ['x']], [3, ['x']], [4, ['2', 'Enter']], [5, ['2', 'Enter']]]) {
      await waitFor(page, 'waiting', { reads: read });
      for (const key of keys) await page.keyboard.press(key);
    }
    await waitFor(page, 'ended');
    assert.match(await page.getByRole('status').textContent(), /The lesson has ended/);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('the picture, its keyboard input and the button groups are named in Japanese and English, each part in its language', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const picture = await accessible(page, '#screen');
    assert.deepEqual([picture.role, picture.name], ['image', "レッスンの画面 — the lesson's picture"]);
    assert.match(picture.description, /^A3 の用紙\(420 × 297 mm\).*The A3 sheet \(420 × 297 mm\)/);
    const input = await accessible(page, '#keyboard');
    assert.equal(input.name, 'レッスンへのキー入力 — keyboard input for the lesson');
    assert.equal((await accessible(page, '#answers')).name, '答え — answers');
    assert.equal((await accessible(page, '#bar')).name, '操作 — controls');
    // Every name comes from parts that carry their language.
    const parts = await page.evaluate(() =>
      ['screen-name', 'answers-name', 'bar-name']
        .map((id) => document.getElementById(id))
        .concat([document.querySelector('label[for="keyboard"]')])
        .map((name) => [...name.querySelectorAll('[lang]')].map((p) => p.lang).join(' ')),
    );
    assert.deepEqual(parts, Array(4).fill('ja en'));
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
