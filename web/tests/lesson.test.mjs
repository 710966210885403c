// The lesson in headless Chromium: a whole run typed key by key shows, at every read and at
// the end, exactly the pixels that kikaku-record's shots of the same keys show, and the
// caption of every read in both languages.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  CAPTIONS,
  RUN_CAPTIONS,
  canvasPixels,
  caption,
  openPage,
  pixelDifference,
  recorderShots,
  waitFor,
} from './harness.mjs';

// Each read of the run: the keys typed at it (Playwright's key names; a character types
// itself), and `busy`, a key typed once the program has taken them, while the animation that
// follows runs (turning or enlarging, the longer ones), which the lesson drains before its
// next read. `pause` pauses that animation; `compose` types the read's first key through an
// input method; `hold` keeps the last key down.
const RUN = [
  // The first sheet: turning, sliding, enlarging; at the menu Backspace takes the 2 back.
  { keys: ['a'], busy: 'z' },
  { keys: ['ArrowRight'] },
  { keys: ['c'], busy: 'z' },
  { keys: ['2', 'Backspace', 'Enter'] },
  // The second: its turning pauses; at the menu Esc clears the line.
  { keys: ['ArrowUp'], pause: true },
  { keys: ['Escape'] },
  { keys: ['e'], busy: '　' },
  { keys: ['2', 'Escape', 'Enter'] },
  { keys: ['ArrowLeft'] },
  { keys: ['PageDown'] },
  { keys: ['End'] },
  { keys: ['Enter'] },
  // The last sheet: no key during its enlarging, since the final menu drains nothing.
  { keys: ['Home'] },
  { keys: ['Delete'] },
  { keys: ['Insert'] },
  // The final menu: ３ asks again; ２ ends the lesson.
  { keys: ['３', 'Enter'], compose: true },
  { keys: ['２', 'Enter'], hold: true },
];

const RECORDER_NAMES = {
  Enter: 'CR',
  Escape: 'Esc',
  Backspace: 'BS',
  ArrowUp: 'Up',
  ArrowDown: 'Down',
  ArrowLeft: 'Left',
  ArrowRight: 'Right',
  Delete: 'Del',
};

function recorderKey(key) {
  if ([...key].length === 1)
    return { '<': '<lt>', '[': '<lb>', ']': '<rb>', ' ': '<Space>' }[key] ?? key;
  return `<${RECORDER_NAMES[key] ?? key}>`;
}

function recorderScript(run) {
  return run
    .map(
      ({ keys, busy }) => keys.map(recorderKey).join(' ') + (busy ? ` [${recorderKey(busy)}]` : ''),
    )
    .join(' ');
}

async function type(page, key) {
  if ([...key].length === 1) await page.keyboard.type(key);
  else await page.keyboard.press(key);
}

// The visible canvas's pixels that differ from the picture's, at a whole factor.
function visibleDifference(page) {
  return page.evaluate(() => {
    const visible = document.getElementById('screen');
    const k = visible.width / 640;
    const shown = visible.getContext('2d').getImageData(0, 0, visible.width, visible.height).data;
    const { picture } = window.kikaku;
    const held = picture.getContext('2d').getImageData(0, 0, 640, 400).data;
    let differ = 0;
    for (let y = 0; y < visible.height; y += 1) {
      for (let x = 0; x < visible.width; x += 1) {
        const at = (y * visible.width + x) * 4;
        const from = (Math.floor(y / k) * 640 + Math.floor(x / k)) * 4;
        if ([0, 1, 2].some((c) => shown[at + c] !== held[from + c])) differ += 1;
      }
    }
    return differ;
  });
}

const watched = (page) => page.evaluate(() => ({ ...window.kikaku, title: document.title }));

async function expectShot(page, expected, index) {
  const difference = pixelDifference(
    await canvasPixels(page),
    expected[index],
    `${index + 1}`.padStart(4, '0'),
  );
  assert.equal(difference, null, `shot ${index + 1}: ${difference}`);
}

// Composes `text` with the input method and commits it. While it composes, nothing reaches
// the program: the read goes on waiting.
async function compose(page, context, text) {
  const devtools = await context.newCDPSession(page);
  const before = await watched(page);
  await devtools.send('Input.imeSetComposition', { text, selectionStart: 1, selectionEnd: 1 });
  await page.waitForFunction(() =>
    document.getElementById('keyboard').classList.contains('composing'),
  );
  // Two animation frames: time for a key, had one been delivered, to end the wait.
  await page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  const composing = await watched(page);
  assert.deepEqual(
    [composing.state, composing.waits],
    ['waiting', before.waits],
    'no key while composing',
  );
  await devtools.send('Input.insertText', { text });
  await devtools.detach();
}

// Waits until the program has taken the read's last key: it runs on, or is at a later read.
async function readAnswered(page, number) {
  await page.waitForFunction(
    (read) => window.kikaku.reads > read || !['waiting', 'loading'].includes(window.kikaku.state),
    number,
    { timeout: 20000 },
  );
}

// Types the keys of one read, each at its own wait, then the busy key; pauses if asked.
async function answer(page, context, read, number) {
  if (read.pause) await page.keyboard.press('Control+P');
  for (const [index, key] of read.keys.entries()) {
    const { waits } = await watched(page);
    if (read.compose && index === 0) await compose(page, context, key);
    else if (read.hold && index + 1 === read.keys.length) await page.keyboard.down(key);
    else await type(page, key);
    if (index + 1 < read.keys.length)
      await waitFor(page, 'waiting', { reads: number, after: waits });
  }
  await readAnswered(page, number).catch(() => {
    throw new Error(`read ${number}: the program did not take ${read.keys.at(-1)}`);
  });
  if (read.busy) await type(page, read.busy);
  if (read.pause) {
    await waitFor(page, 'paused');
    assert.equal((await watched(page)).title, '規格の紙 — 一時停止 — 8×');
    await page.keyboard.press('Control+P');
  }
}

test('a whole run shows the recorder’s pixels at every read and at the end, offline', async () => {
  const expected = recorderShots(recorderScript(RUN));
  assert.equal(expected.length, RUN.length + 1, 'a shot for each read and one at the end');
  const { page, context, foreign, errors, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    // The worker fills its cache after the page's own downloads: the network goes once it
    // has, and nothing the lesson does needs it after that.
    await page.waitForFunction(() => navigator.serviceWorker.controller != null);
    await context.setOffline(true);
    // 8× pace, during the title's animation; the runtime keeps these keys for itself.
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');

    // The final menu asks twice.
    const captions = [...RUN_CAPTIONS, CAPTIONS.final];
    for (const [index, read] of RUN.entries()) {
      await waitFor(page, 'waiting', { reads: index + 1 });
      await expectShot(page, expected, index);
      assert.deepEqual(await caption(page), captions[index], `the caption at read ${index + 1}`);
      await answer(page, context, read, index + 1);
    }
    await waitFor(page, 'ended');
    await expectShot(page, expected, RUN.length);
    assert.deepEqual(await caption(page), ['', ''], 'the last screen is blank');
    // At 2× the visible canvas shows each pixel as a block of 2 × 2, however the frames
    // came: it holds what the picture holds.
    assert.equal(await visibleDifference(page), 0, 'visible pixels that are not the picture’s');
    const ended = await watched(page);
    assert.equal(ended.runs, 1, 'no key reloaded the page');
    assert.match(await page.textContent('#status'), /The lesson has ended/);

    // Enter starts the lesson again at its first read; the held Enter that ended it, and
    // other keys, do nothing now.
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    await type(page, 'x');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    assert.equal((await watched(page)).state, 'ended');
    await page.keyboard.press('Enter');
    await waitFor(page, 'waiting', { reads: 1 });
    const again = await watched(page);
    assert.deepEqual([again.runs, again.title], [2, '規格の紙']);
    await expectShot(page, expected, 0);

    assert.deepEqual(foreign, [], 'no request leaves the page’s origin');
    assert.deepEqual(errors, [], 'no error on the page');
  } finally {
    await close();
  }
});
