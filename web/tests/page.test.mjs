// The page around the lesson: its title and line on the keys, the canvas scaled by whole
// factors of device pixels (the window's width on small screens), and full screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, waitFor } from './harness.mjs';

// The canvas's CSS size for each window: 2×; 3 device pixels a pixel at a ratio of 2; 1× in
// a window too low for 2×; the window's width on a small screen.
const LAYOUTS = [
  { viewport: { width: 1400, height: 1000 }, ratio: 1, canvas: [1280, 800] },
  { viewport: { width: 1000, height: 900 }, ratio: 2, canvas: [960, 600] },
  { viewport: { width: 1400, height: 700 }, ratio: 1, canvas: [640, 400] },
  { viewport: { width: 480, height: 800 }, ratio: 1, canvas: [480, 300] },
];

const canvasBox = (page) =>
  page.evaluate(() => {
    const { width, height } = document.getElementById('screen').getBoundingClientRect();
    return [width, height];
  });

for (const { viewport, ratio, canvas } of LAYOUTS) {
  test(`a ${viewport.width} × ${viewport.height} window at a pixel ratio of ${ratio} shows the canvas at ${canvas.join(' × ')}`, async () => {
    const { page, foreign, errors, close } = await openPage({ viewport, deviceScaleFactor: ratio });
    try {
      await page.waitForFunction(() => window.kikaku.state !== 'loading');
      assert.deepEqual(await canvasBox(page), canvas);
      assert.equal(
        await page.$eval('#screen', (c) => getComputedStyle(c).imageRendering),
        'pixelated',
      );
      assert.deepEqual(foreign, []);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test('the page shows the title and one line on the keys; F11 toggles full screen without a key', async () => {
  const { page, close } = await openPage();
  try {
    assert.equal(await page.title(), '規格の紙');
    assert.equal(await page.textContent('h1'), '規格の紙');
    const lines = await page.$eval(
      '#keys',
      (p) => p.getBoundingClientRect().height / parseFloat(getComputedStyle(p).lineHeight),
    );
    assert.ok(lines < 1.5, `the keys take ${lines} lines`);

    await waitFor(page, 'waiting', { reads: 1 });
    const { waits } = await page.evaluate(() => window.kikaku);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    const after = await page.evaluate(() => window.kikaku);
    assert.deepEqual(
      [after.state, after.waits],
      ['waiting', waits],
      'full screen is no key for the lesson',
    );
  } finally {
    await close();
  }
});
