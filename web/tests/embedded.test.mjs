// The lesson in a frame of a course page on another origin: it takes the keyboard only when
// clicked, keys pressed on the course page stay there, Tab moves the focus on and out of
// the frame, the page fits the frame's height and says that full screen is not allowed.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { expectNoErrors, openPage, waitFor } from './harness.mjs';

test('in a frame the lesson takes the focus only when clicked, and Tab leaves it', async () => {
  const { page, frame, errors, close } = await openPage({ embedded: true });
  try {
    await waitFor(frame, 'waiting', { reads: 1 });
    const { waits } = await frame.evaluate(() => window.kikaku);
    assert.equal(await frame.evaluate(() => document.hasFocus()), false, 'no focus on load');
    assert.match(await frame.textContent('#status'), /Click or tap to start/);
    // It lies over the picture, not over the timeline under it.
    const [status, picture] = await frame.evaluate(() =>
      ['#status', '#screen'].map((id) => document.querySelector(id).getBoundingClientRect().toJSON()),
    );
    assert.ok(
      status.top >= picture.top && status.bottom <= picture.bottom,
      JSON.stringify({ status, picture }),
    );
    // The frame is too small for the whole picture: the browser reduces it smoothly, which
    // keeps every stroke (a nearest-pixel reduction drops some).
    const reduced = await frame.evaluate(() => {
      const canvas = document.getElementById('screen');
      const shown = canvas.getBoundingClientRect().width * devicePixelRatio;
      return { shown, rendering: getComputedStyle(canvas).imageRendering };
    });
    if (reduced.shown < 640) assert.equal(reduced.rendering, 'auto', JSON.stringify(reduced));

    // Keys on the course page are the course page's.
    await page.focus('#before');
    await page.keyboard.press('PageDown');
    await page.keyboard.press('a');
    await frame.evaluate(() => new Promise((done) => setTimeout(done, 100)));
    assert.equal((await frame.evaluate(() => window.kikaku)).waits, waits, 'no key reached it');

    // A click takes the keyboard, and is no key itself; then keys reach the lesson.
    await frame.click('#screen');
    await frame.waitForFunction(() => document.activeElement?.id === 'keyboard');
    assert.equal(await frame.textContent('#status'), '');
    assert.equal((await frame.evaluate(() => window.kikaku)).waits, waits, 'the click is no key');
    await page.keyboard.press('PageDown');
    await waitFor(frame, 'waiting', { reads: 2 });

    // Tab goes through the lesson's buttons and on to the course page.
    let left = false;
    for (let i = 0; i < 20 && !left; i += 1) {
      await page.keyboard.press('Tab');
      left = (await page.evaluate(() => document.activeElement?.id)) === 'after';
    }
    assert.ok(left, 'Tab reached the course page’s button after the frame');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'lesson', 'and back');

    const fits = await frame.evaluate(() => document.documentElement.scrollHeight <= innerHeight);
    assert.ok(fits, 'the page fits the frame’s height');
    assert.equal(await frame.isVisible('#no-fullscreen'), true);
    assert.equal(await frame.isDisabled('#fullscreen'), true);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
