// The page fits the window: at every size from a small phone's to a 4K screen's, at device
// pixel ratios 1 to 3, at a key wait and at a menu, the picture and every control lie inside
// the viewport across, none over the picture; from 800 × 600 up nothing needs scrolling. On a
// phone in portrait the picture spans the width with the panel under it, and a touch screen's
// help says what a finger does. Chromium sweeps the sizes; Firefox and WebKit check a few.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import {
  ENGINES,
  expectNoErrors,
  openEngine,
  openPage,
  sessionWaitFor,
  waitFor,
} from './harness.mjs';

// At a device pixel ratio of 1, a grid of sizes in CSS pixels: phones and tablets either way
// up, laptops, desktops and a 4K screen, and the browser's zoom of them (1366 × 768 at 200 %
// is 683 × 384 at 2).
const WIDTHS = [320, 360, 390, 480, 568, 683, 800, 1024, 1080, 1280, 1440, 1920, 3840];
const HEIGHTS = [320, 384, 480, 568, 600, 620, 768, 810, 900, 1080, 2160];
// At the other ratios, a coarser grid, no wider than a 4K screen is seen at.
const COARSE = { widths: [320, 568, 800, 1024, 1440, 1920], heights: [320, 600, 768, 1080] };
const RATIOS = [
  [1.5, 2560],
  [2, 1920],
  [3, 1440],
];
// Screens as they are: phones, tablets and laptops at their own ratios, a page zoomed.
const DEVICES = [
  [320, 568, 2],
  [568, 320, 2],
  [375, 667, 2],
  [667, 375, 2],
  [390, 844, 3],
  [844, 390, 3],
  [412, 915, 2.625],
  [915, 412, 2.625],
  [768, 1024, 2],
  [1080, 810, 2],
  [810, 1080, 2],
  [1194, 834, 2],
  [1366, 1024, 2],
  [1440, 900, 2],
  [1280, 720, 1.5],
  [1536, 864, 1.25],
  [683, 384, 2],
];
const grid = (widths, heights, ratio) =>
  widths.flatMap((width) => heights.map((height) => ({ width, height, ratio })));
const SWEEP = [
  ...grid(WIDTHS, HEIGHTS, 1),
  ...RATIOS.flatMap(([ratio, widest]) =>
    grid(
      COARSE.widths.filter((width) => width <= widest),
      COARSE.heights,
      ratio,
    ),
  ),
  ...DEVICES.map(([width, height, ratio]) => ({ width, height, ratio })),
];
// The sizes users reported the panel off the screen at, at a ratio of 1.
const REPORTED = [
  [800, 600],
  [800, 620],
  [1024, 768],
  [1280, 800],
  [1440, 900],
  [1080, 810],
  [683, 384],
  [320, 568],
];
// At a key wait: the reported sizes, and the screens as they are.
const AT_KEY_WAIT = [
  ...REPORTED.map(([width, height]) => ({ width, height, ratio: 1 })),
  ...DEVICES.map(([width, height, ratio]) => ({ width, height, ratio })),
];

// What lies wrong in the page as it is now, one line each: the document wider than the
// window (or, from 800 × 600 up, higher), the panel scrolling there, and the picture or a
// control outside the viewport across (or, from 800 × 600 up, down), outside the stage or the
// panel that holds it, or over the picture. Runs in the page.
function faults() {
  const whole = innerWidth >= 800 && innerHeight >= 600;
  const found = [];
  const root = document.documentElement;
  if (root.scrollWidth > innerWidth) found.push(`the page is ${root.scrollWidth} px wide`);
  if (whole && root.scrollHeight > innerHeight)
    found.push(`the page is ${root.scrollHeight} px high`);
  const panel = document.getElementById('panel');
  if (whole && panel.scrollHeight > panel.clientHeight + 1) found.push('the panel scrolls');
  const canvas = document.getElementById('screen');
  const picture = canvas.getBoundingClientRect();
  const room = panel.getBoundingClientRect();
  // The stage clips what leaves it.
  const stage = document.getElementById('stage').getBoundingClientRect();
  const shown = (element) =>
    element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const controls = [...panel.querySelectorAll('button, select')].filter(shown);
  for (const element of [canvas, ...controls]) {
    const box = element.getBoundingClientRect();
    const name = `${element.id || element.textContent.trim().slice(0, 12)} at ${[box.left, box.top, box.right, box.bottom].map(Math.round)}`;
    const [left, right] = element === canvas ? [stage.left, stage.right] : [room.left, room.right];
    if (box.left < Math.max(0, left) - 0.5 || box.right > Math.min(innerWidth, right) + 0.5) {
      found.push(`${name}: off across`);
    }
    if (whole && (box.top < -0.5 || box.bottom > innerHeight + 0.5))
      found.push(`${name}: off down`);
    const overlap = (a, b) => Math.min(a[1], b[1]) - Math.max(a[0], b[0]) > 1;
    if (
      element !== canvas &&
      overlap([box.left, box.right], [picture.left, picture.right]) &&
      overlap([box.top, box.bottom], [picture.top, picture.bottom])
    ) {
      found.push(`${name}: over the picture`);
    }
  }
  if (picture.width < 1) found.push('no picture');
  return found;
}

// The page once its layout has followed a change of size: three frames.
const settled = (frame) =>
  frame.evaluate(
    () =>
      new Promise((done) =>
        requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done))),
      ),
  );

// From the first read to the continue menu after A3's lesson, at 8× pace: `waits` key
// waits before it (3 from the lesson's start, 1 from the link to A3's enlarging).
async function toMenu(press, waitForRead, waits) {
  for (let i = 0; i < 3; i += 1) await press('Control+F12');
  for (let read = 1; read <= waits; read += 1) {
    await waitForRead(read);
    await press('x');
  }
  await waitForRead(waits + 1);
}

// Sweeps `atKeyWait` at a key wait and `atMenu` at a menu in Chromium, the page in
// `language`, its device pixel ratio set through the DevTools protocol.
async function chromiumSweep(language, atKeyWait, atMenu) {
  const { page, errors, close } = await openPage({
    viewport: { width: 800, height: 600 },
    address: `${language === 'ja' ? '' : `?lang=${language}`}#A3-enlarge`,
  });
  try {
    const devtools = await page.context().newCDPSession(page);
    const sweep = async (sizes, what) => {
      const wrong = [];
      for (const { width, height, ratio } of sizes) {
        await devtools.send('Emulation.setDeviceMetricsOverride', {
          width,
          height,
          deviceScaleFactor: ratio,
          mobile: false,
        });
        await settled(page);
        const found = await page.evaluate(faults);
        if (found.length > 0)
          wrong.push(`${width} × ${height} at ${ratio}, ${what}: ${found.join('; ')}`);
      }
      return wrong;
    };
    await waitFor(page, 'waiting', { reads: 1 });
    const wrongAtKeyWait = await sweep(atKeyWait, 'a key wait');
    await devtools.send('Emulation.setDeviceMetricsOverride', {
      width: 800,
      height: 600,
      deviceScaleFactor: 1,
      mobile: false,
    });
    await toMenu(
      (keys) => page.keyboard.press(keys),
      (reads) => waitFor(page, 'waiting', { reads }),
      1,
    );
    assert.equal(await page.locator('#answers button').count(), 2, 'the answers are there');
    const wrongAtMenu = await sweep(atMenu, 'a menu');
    assert.deepEqual([...wrongAtKeyWait, ...wrongAtMenu], []);
    expectNoErrors(errors);
  } finally {
    await close();
  }
}

test(`in Chromium the picture and every control fit the window at ${AT_KEY_WAIT.length} sizes and ratios at a key wait, at ${SWEEP.length} at a menu`, () =>
  chromiumSweep('ja', AT_KEY_WAIT, SWEEP));

// The language whose panel needs the most room: Spanish's labels and captions make the
// panel tallest beside the picture at every width it takes (measured in each language, as
// layout.js measures the panel), and nearly the tallest under it (Japanese's, swept above).
const LONGEST = 'es';
const LONGEST_AT_MENU = [
  ...grid(WIDTHS, HEIGHTS, 1),
  ...DEVICES.map(([width, height, ratio]) => ({ width, height, ratio })),
];
test(`in Chromium, in the longest language (${LONGEST}), everything fits at ${AT_KEY_WAIT.length} sizes at a key wait and ${LONGEST_AT_MENU.length} at a menu`, () =>
  chromiumSweep(LONGEST, AT_KEY_WAIT, LONGEST_AT_MENU));

// Phones and tablets as Playwright emulates them: a touch screen, its size and ratio.
const TOUCH = [
  { device: 'iPhone SE', portrait: true },
  { device: 'Pixel 7', portrait: true },
  { device: 'iPhone SE landscape', portrait: false },
  { device: 'iPad (gen 7) landscape', portrait: false },
];

for (const { device, portrait } of TOUCH) {
  test(`on ${device} the page fits at a key wait and at a menu${portrait ? ', the picture spans the width above the panel' : ''}, and the help is for a finger`, async () => {
    const { page, errors, close } = await openPage({
      device: devices[device],
      address: '#A3-enlarge',
    });
    try {
      await waitFor(page, 'waiting', { reads: 1 });
      await settled(page);
      assert.deepEqual(await page.evaluate(faults), [], 'at a key wait');
      if (portrait) {
        const [picture, panel, width] = await page.evaluate(() => [
          document.getElementById('screen').getBoundingClientRect().toJSON(),
          document.getElementById('panel').getBoundingClientRect().toJSON(),
          innerWidth,
        ]);
        assert.ok(
          picture.width >= 0.85 * width,
          `the picture is ${picture.width} of ${width} px wide`,
        );
        assert.ok(panel.top >= picture.bottom, 'the panel is under the picture');
      }
      const help = await page.evaluate(() =>
        ['keys', 'touch-help'].map((id) => document.getElementById(id).checkVisibility()),
      );
      assert.deepEqual(help, [false, true], 'the keys’ help, the touch screen’s');
      await toMenu(
        (keys) => page.keyboard.press(keys),
        (reads) => waitFor(page, 'waiting', { reads }),
        1,
      );
      await settled(page);
      assert.deepEqual(await page.evaluate(faults), [], 'at a menu');
      const answers = await page.$$eval('#answers button', (buttons) =>
        buttons
          .map((b) => b.getBoundingClientRect())
          .map((b) => b.bottom <= innerHeight && b.right <= innerWidth),
      );
      assert.deepEqual(answers, [true, true], 'the answers on the screen');
      expectNoErrors(errors);
    } finally {
      await close();
    }
  });
}

for (const engine of ENGINES.filter((name) => name !== 'chromium')) {
  test(`in ${engine} the picture and every control fit the window at the ${REPORTED.length} sizes reported, at a key wait and at a menu`, async () => {
    const s = await openEngine(engine, { viewport: { width: 800, height: 600 } });
    try {
      const check = async (what) => {
        const wrong = [];
        for (const [width, height] of REPORTED) {
          await s.resize({ width, height });
          await settled(s);
          const found = await s.evaluate(faults);
          const inner = await s.evaluate(() => [innerWidth, innerHeight]);
          if (found.length > 0)
            wrong.push(
              `${width} × ${height} (${inner.join(' × ')} inside), ${what}: ${found.join('; ')}`,
            );
        }
        return wrong;
      };
      await sessionWaitFor(s, 'waiting', { reads: 1 });
      const atKeyWait = await check('a key wait');
      await s.resize({ width: 800, height: 600 });
      await toMenu(
        (keys) => s.press(keys),
        (reads) => sessionWaitFor(s, 'waiting', { reads }),
        3,
      );
      const atMenu = await check('a menu');
      assert.deepEqual([...atKeyWait, ...atMenu], []);
      expectNoErrors(await s.errors());
    } finally {
      await s.close();
    }
  });
}
