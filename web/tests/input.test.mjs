// The lesson without a keyboard: a whole run by touch alone on a phone, and one by mouse
// alone, show the recorder's pixels at every read (a tap or a click on the picture is a
// Space, an answer button Esc, its digit and Enter); taps and clicks during an animation
// are drained as typed keys are. Input in any number at any moment leaves the lesson
// running, with no error on the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import {
  RUN_CAPTIONS,
  canvasPixels,
  caption,
  expectNoErrors,
  openPage,
  pixelDifference,
  recorderShots,
  waitFor,
} from './harness.mjs';

async function expectShot(page, shots, index) {
  const difference = pixelDifference(await canvasPixels(page), shots[index], `touch-${index + 1}`);
  assert.equal(difference, null, `shot ${index + 1}: ${difference}`);
}

const menuButton = (page, name) => page.getByRole('button', { name: new RegExp(`^${name}`) });

// Waits until the program has taken the read's answer: it runs on, or is at a later read.
function answered(page, read) {
  return page.waitForFunction(
    (n) => window.kikaku.reads > n || window.kikaku.state !== 'waiting',
    read,
    { timeout: 20000 },
  );
}

// Each read of the touch run: `tap` the picture, or press the answer button `button`
// (after `tapFirst`, a tap that types a Space into the line); `busy` taps during the
// animation that follows, the turning (the longest, so that the taps land before its end
// even on a slow machine).
const TOUCH_RUN = [
  ...[1, 2, 3].flatMap((sheet) => [
    { tap: true, busy: sheet === 1 ? 2 : 1 },
    { tap: true },
    { tap: true },
    { button: '1 続行する', tapFirst: sheet === 2 },
  ]),
  { tap: true },
  { tap: true },
  { tap: true },
  { button: '2 終了' },
];

function touchScript(run) {
  return run
    .map(({ tap, busy, button, tapFirst }) => {
      const keys = tap ? '<Space>' : `${tapFirst ? '<Space> ' : ''}<Esc> ${button[0]} <CR>`;
      return busy ? `${keys} [${'<Space>'.repeat(busy)}]` : keys;
    })
    .join(' ');
}

test('a whole run by touch alone on a phone shows the recorder’s pixels and captions at every read', async () => {
  const shots = recorderShots(touchScript(TOUCH_RUN));
  const { page, errors, close } = await openPage({ device: devices['Pixel 7'] });
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.tap('#faster');
    const box = await page.locator('#screen').boundingBox();
    const centre = [box.x + box.width / 2, box.y + box.height / 2];
    for (const [index, read] of TOUCH_RUN.entries()) {
      await waitFor(page, 'waiting', { reads: index + 1 });
      await expectShot(page, shots, index);
      assert.deepEqual(await caption(page), RUN_CAPTIONS[index], `the caption at read ${index + 1}`);
      if (read.button) {
        const button = menuButton(page, read.button);
        const { height } = await button.boundingBox();
        assert.ok(height >= 44, `${read.button} is ${height} px high`);
        if (read.tapFirst) await page.tap('#screen');
        await button.tap();
      } else {
        await page.tap('#screen');
      }
      await answered(page, index + 1);
      for (let i = 0; i < (read.busy ?? 0); i += 1) await page.touchscreen.tap(...centre);
    }
    await waitFor(page, 'ended');
    await expectShot(page, shots, TOUCH_RUN.length);
    assert.equal(await page.title(), '規格の紙 — 8×');
    assert.notEqual(
      await page.evaluate(() => document.activeElement.id),
      'keyboard',
      'no tap gave the text input the focus (and a phone its on-screen keyboard)',
    );
    await menuButton(page, 'もう一度').tap();
    await waitFor(page, 'waiting', { reads: 1 });
    assert.equal((await page.evaluate(() => window.kikaku)).runs, 2);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('a run by mouse alone: clicks at the key waits, drained during an animation like a typed key, and the answer buttons', async () => {
  // The first sheet, a click and a typed key during its turning, then 2 at both menus.
  const shots = recorderShots('<Space> [<Space> x] <Space> <Space> <Esc> 2 <CR> <Esc> 2 <CR>');
  const { page, errors, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.click('#faster');
    const reads = [
      () => page.click('#screen'),
      () => page.click('#screen'),
      () => page.click('#screen'),
      () => menuButton(page, '2 終了').click(),
      () => menuButton(page, '2 終了').click(),
    ];
    for (const [index, act] of reads.entries()) {
      await waitFor(page, 'waiting', { reads: index + 1 });
      await expectShot(page, shots, index);
      await act();
      await answered(page, index + 1);
      if (index === 0) {
        await page.click('#screen');
        await page.keyboard.type('x');
      }
    }
    await waitFor(page, 'ended');
    await expectShot(page, shots, reads.length);
    await menuButton(page, 'もう一度').click();
    await waitFor(page, 'waiting', { reads: 1 });
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// A small generator with a seed, so that a failing sequence comes again.
function random(seed) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

test('taps, clicks, keys and buttons in any number at any moment leave the lesson running', async () => {
  const { page, errors, close } = await openPage({ device: devices['Pixel 7'] });
  const next = random(7);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const acts = [
    () => page.tap('#screen'),
    () => page.tap('#screen'),
    () => page.keyboard.press(pick(['Enter', 'Escape', 'Backspace', '1', '2', 'a', 'F1', 'Tab'])),
    () => page.keyboard.press('Control+P'),
    () => page.tap('#pause'),
    () => page.tap(pick(['#slower', '#faster'])),
    async () => {
      const answers = await page.$$('#answers button');
      if (answers.length > 0) await pick(answers).tap();
    },
  ];
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.tap('#faster');
    for (let i = 0; i < 150; i += 1) {
      await pick(acts)();
      if (next() < 0.2) await page.waitForTimeout(Math.floor(next() * 80));
    }
    // Whatever the state, keys lead on: go on if paused (the Pause key, wherever the focus
    // is), then the end and a new run.
    const state = () => page.evaluate(() => window.kikaku);
    if ((await state()).paused) {
      await page.keyboard.press('Pause');
      await page.waitForFunction(() => !window.kikaku.paused, null, { timeout: 5000 });
    }
    // A button tapped last keeps the keys (Enter presses it): give them back to the picture.
    await page.evaluate(() => document.activeElement?.blur());
    for (let i = 0; i < 200; i += 1) {
      const { state: now, runs } = await state();
      if (runs > 1) break;
      if (now === 'ended') await page.keyboard.press('Enter');
      else if (now === 'waiting') await page.keyboard.press(next() < 0.5 ? '2' : 'Enter');
      else await page.waitForTimeout(20);
    }
    await page.waitForFunction(() => window.kikaku.runs > 1 && window.kikaku.state === 'waiting');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
