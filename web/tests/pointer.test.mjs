// What a click on the picture means, as the program's pointer rule says (the window's too):
// a Space at a key wait, and nothing at a menu, whose answer it must not touch.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { canvasPixels, expectNoErrors, openPage, waitFor } from './harness.mjs';

test('a click at a key wait goes on, and clicks at a menu leave its answer and the read alone', async () => {
  const { page, errors, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.click('#faster');
    // The turning, the sliding and the enlarging: each goes on with a click.
    for (let read = 1; read <= 3; read += 1) {
      await waitFor(page, 'waiting', { reads: read });
      await page.click('#screen');
    }
    await waitFor(page, 'waiting', { reads: 4 }); // the first menu
    const before = await page.evaluate(() => window.kikaku.waits);
    const shown = await canvasPixels(page);
    await page.click('#screen');
    await page.click('#screen');
    await page.waitForTimeout(300);
    const now = await page.evaluate(() => window.kikaku);
    assert.deepEqual(
      [now.state, now.reads, now.waits],
      ['waiting', 4, before],
      'still the same wait',
    );
    assert.ok((await canvasPixels(page)).equals(shown), 'no blank echoed, no caret moved');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
