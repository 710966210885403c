// The page's pace: through the lesson's pauses the program sleeps once for each picture it
// shows, until that picture's time, instead of waking the browser at every frame point
// (1/60 s) between them. (That a key ends the sleep at once, the engines' runs by keys show:
// the pause key pauses the turning there.)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { expectNoErrors, openPage, waitFor } from './harness.mjs';

// The first sheet's turning is 18 of the lesson's pauses, 0.1 s each at 1× (kikaku-record's
// trace of the same key), with a picture after each.
const TURNING_SECONDS = 1.8;
const FRAME_POINTS = TURNING_SECONDS * 60;

const watched = (page) =>
  page.evaluate(() => {
    const { yields, runningAt, waitingAt } = window.kikaku;
    return { yields, runningAt, waitingAt };
  });

test('through the first turning the program sleeps about once a picture, and keeps its time', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const before = await watched(page);
    await page.keyboard.press('a');
    await waitFor(page, 'waiting', { reads: 2 });
    const after = await watched(page);
    const yields = after.yields - before.yields;
    assert.ok(
      yields < FRAME_POINTS / 3,
      `${yields} yields in the turning's ${FRAME_POINTS} frame points`,
    );
    // A slow machine takes longer, never shorter.
    const seconds = (after.waitingAt - after.runningAt) / 1000;
    assert.ok(seconds > TURNING_SECONDS - 0.05, `the turning took ${seconds.toFixed(3)} s`);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
