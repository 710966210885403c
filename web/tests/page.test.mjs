// The page around the lesson: the picture fills the space the page has (a whole factor of
// device pixels where it fills it well, sharp fractional scaling otherwise), on a phone in
// landscape too, and in full screen; a hidden page pauses; no accessibility violations.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import { CAPTIONS, caption, expectNoErrors, moduleAddress, openPage, waitFor } from './harness.mjs';
import { decodePng } from './png.mjs';

// The canvas's CSS size and its pixels for each window: 2×; 3 device pixels a pixel at a
// ratio of 2; the whole space, fractionally, where 1× would leave too much of it; less than
// one device pixel a pixel on a small screen. Room for the focus ring (5 px a side) is kept
// unless it would cost a whole factor.
// (A window 1024 high leaves the timeline's room under a picture at 2×.)
const LAYOUTS = [
  { viewport: { width: 1400, height: 1024 }, ratio: 1, css: [1280, 800], pixels: [1280, 800] },
  { viewport: { width: 1000, height: 900 }, ratio: 2, css: [960, 600], pixels: [1920, 1200] },
  { viewport: { width: 900, height: 700 }, ratio: 1, fractional: true },
  { viewport: { width: 480, height: 800 }, ratio: 1, css: [470, 293], pixels: [640, 400] },
];
const RING = 5;

const canvasBox = (frame) =>
  frame.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { width, height } = canvas.getBoundingClientRect();
    return {
      css: [width, height],
      pixels: [canvas.width, canvas.height],
      viewport: [innerWidth, innerHeight],
    };
  });

// The visible canvas as the picture's changed rectangles drew it, against one drawing of
// the whole picture at the same size: the count of pixels that differ.
const redrawDifference = (page) =>
  page.evaluate(async (pictureModule) => {
    const { Picture } = await import(pictureModule);
    const visible = document.getElementById('screen');
    const fresh = new Picture(document.createElement('canvas'));
    fresh.backingContext.drawImage(window.kikaku.picture, 0, 0);
    fresh.resize(visible.width, visible.height);
    const size = [0, 0, visible.width, visible.height];
    const a = visible.getContext('2d').getImageData(...size).data;
    const b = fresh.context.getImageData(...size).data;
    let differ = 0;
    for (let at = 0; at < a.length; at += 4) if (a[at] !== b[at] || a[at + 1] !== b[at + 1]) differ += 1;
    return differ;
  }, moduleAddress('picture.js'));

for (const { viewport, ratio, css, pixels, fractional } of LAYOUTS) {
  const what = fractional ? 'fills it at a fractional scale' : `shows the canvas at ${css.join(' × ')}`;
  test(`a ${viewport.width} × ${viewport.height} window at a pixel ratio of ${ratio} ${what}`, async () => {
    const { page, foreign, errors, close } = await openPage({ viewport, deviceScaleFactor: ratio });
    try {
      await page.waitForFunction(() => window.kikaku.state !== 'loading');
      const box = await canvasBox(page);
      if (fractional) {
        assert.ok(box.css[0] > 640 && !Number.isInteger(box.pixels[0] / 640), `${box.css}`);
        const room = await page.$eval('#stage', (s) => [s.clientWidth, s.clientHeight]);
        const fills = (side) => box.css[side] >= room[side] - 2 * RING - 1;
        assert.ok(fills(0) || fills(1), 'it fills a side but the ring’s room');
      } else {
        assert.deepEqual([box.css, box.pixels], [css, pixels]);
      }
      assert.deepEqual(foreign, []);
      expectNoErrors(errors);
    } finally {
      await close();
    }
  });
}

test('on a phone the picture is drawn sharply, rectangle by rectangle, as one drawing of it would be', async () => {
  const { page, errors, close } = await openPage({ device: devices['Pixel 7'] });
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    // The turning animation, drawn a changed rectangle at a time.
    await page.tap('#screen');
    await waitFor(page, 'waiting', { reads: 2 });
    const box = await canvasBox(page);
    assert.deepEqual(box.pixels, [1055, 659], 'a canvas pixel for each device pixel');
    assert.equal(await redrawDifference(page), 0);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('a phone in landscape gives the picture at least 75 % of the height; the title and the help give way', async () => {
  const { page, errors, close } = await openPage({ device: devices['Pixel 7 landscape'] });
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    const { css, viewport } = await canvasBox(page);
    assert.ok(css[1] >= 0.75 * viewport[1], `the canvas is ${css[1]} of ${viewport[1]} px high`);
    const inView = await page.$eval('#bar', (bar) => bar.getBoundingClientRect().bottom <= innerHeight);
    assert.ok(inView, 'the buttons are on the screen');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('full screen on a 1366 × 768 screen fills its height, by F11 and by the button; F11 is no key for the lesson', async () => {
  const { page, errors, close } = await openPage({ viewport: { width: 1366, height: 768 } });
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const { waits } = await page.evaluate(() => window.kikaku);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'lesson');
    await page.waitForFunction(() => document.getElementById('screen').height === 768);
    assert.deepEqual((await canvasBox(page)).css[1], 768);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.getElementById('screen').height === 768);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    const after = await page.evaluate(() => window.kikaku);
    assert.deepEqual([after.state, after.waits], ['waiting', waits], 'full screen is no key');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// Makes the page hidden or shown, as switching tabs does.
const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true,
      get: () => (h ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

test('a hidden page pauses the lesson and a shown one goes on, unless it was paused before', async () => {
  const { page, errors, close } = await openPage();
  try {
    // The halving animation runs, captioned as it goes.
    await page.waitForFunction(() => document.getElementById('caption-ja').textContent !== '');
    assert.deepEqual(await caption(page), ['用紙の半分です。', 'Half of the sheet.']);
    await setHidden(page, true);
    await waitFor(page, 'paused');
    assert.equal(await page.title(), '規格の紙 — 一時停止');
    await setHidden(page, false);
    await page.waitForFunction(() => !window.kikaku.paused);
    await waitFor(page, 'waiting', { reads: 1 });

    // Paused by the user at a read: hidden and shown, it stays paused.
    await page.keyboard.press('Control+P');
    await page.waitForFunction(() => window.kikaku.paused);
    await setHidden(page, true);
    await setHidden(page, false);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
    assert.equal((await page.evaluate(() => window.kikaku)).paused, true, 'still paused');
    await page.keyboard.press('Control+P');
    await page.waitForFunction(() => !window.kikaku.paused);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

async function axeViolations(frame) {
  await frame.evaluate(axeSource);
  return frame.evaluate(async () => {
    const { violations } = await window.axe.run(document);
    return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target).join(', ')}`);
  });
}

test('axe-core finds no accessibility violations at a menu, on a phone and at the end', async () => {
  const { page, errors, close } = await openPage({ device: devices['Pixel 7'] });
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.tap('#faster');
    for (let read = 1; read <= 3; read += 1) {
      await waitFor(page, 'waiting', { reads: read });
      await page.tap('#screen');
    }
    await waitFor(page, 'waiting', { reads: 4 });
    assert.deepEqual(await axeViolations(page), [], 'at the continue menu');
    await page.getByRole('button', { name: /^2 終了/ }).tap();
    await waitFor(page, 'waiting', { reads: 5 });
    await page.getByRole('button', { name: /^2 終了/ }).tap();
    await waitFor(page, 'ended');
    assert.deepEqual(await axeViolations(page), [], 'at the end');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// Windows as people have them, by their device pixel ratio: laptops' screens and their
// windows (1366 × 768 leaves about 1366 × 657 to a page), iPads and phones either way up.
const WINDOWS = [
  {
    ratio: 1,
    sizes: [
      [1366, 768], [1366, 657], [1280, 800], [1280, 689], [1280, 720], [1280, 609],
      [1920, 1080], [1536, 864], [1440, 900], [1024, 768], [800, 600], [640, 480],
    ],
  },
  { ratio: 2, sizes: [[820, 1180], [1180, 820], [768, 1024], [1024, 768], [1024, 1366], [1366, 1024]] },
  { ratio: 3, sizes: [[390, 844], [844, 390], [375, 667], [667, 375], [430, 932], [932, 430]] },
  { ratio: 2.625, sizes: [[412, 915], [915, 412]] },
];

// Where the picture and the panel are, and which colour the focus ring has at the middle
// of each side of the picture, outside it or (where the ring lies inside) just within.
async function placement(page) {
  await page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  const place = await page.evaluate(() => {
    const box = (id) => {
      const { x, y, width, height } = document.getElementById(id).getBoundingClientRect();
      return [x, y, width, height];
    };
    const inside = document.getElementById('lesson').classList.contains('ring-inside');
    return { picture: box('screen'), panel: box('panel'), inside };
  });
  const shot = decodePng(await page.screenshot({ scale: 'css' }));
  const [x, y, width, height] = place.picture;
  const at = place.inside ? 1.5 : -3.5;
  const sides = [
    [x + at, y + height / 2],
    [x + width - at, y + height / 2],
    [x + width / 2, y + at],
    [x + width / 2, y + height - at],
  ];
  place.ring = sides.map(([px, py]) => {
    const [cx, cy] = [Math.floor(px), Math.floor(py)];
    if (cx < 0 || cy < 0 || cx >= shot.width || cy >= shot.height) return 'off the page';
    const i = (cy * shot.width + cx) * 4;
    return [...shot.rgba.subarray(i, i + 3)].join(',');
  });
  return place;
}

for (const { ratio, sizes } of WINDOWS) {
  test(`at a pixel ratio of ${ratio} the focus ring shows whole and a menu moves nothing, in ${sizes.length} window sizes`, async () => {
    const [width, height] = sizes[0];
    const { page, errors, close } = await openPage({ viewport: { width, height }, deviceScaleFactor: ratio });
    try {
      await waitFor(page, 'waiting', { reads: 1 });
      assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
      const atKeyWait = [];
      for (const [w, h] of sizes) {
        await page.setViewportSize({ width: w, height: h });
        atKeyWait.push(await placement(page));
      }
      for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
      for (let read = 1; read <= 3; read += 1) {
        await waitFor(page, 'waiting', { reads: read });
        await page.keyboard.press('x');
      }
      await waitFor(page, 'waiting', { reads: 4 });
      assert.equal(await page.locator('#answers button').count(), 2, 'the answers are there');
      for (const [index, [w, h]] of sizes.entries()) {
        await page.setViewportSize({ width: w, height: h });
        const atMenu = await placement(page);
        const what = `${w} × ${h}`;
        assert.deepEqual(atKeyWait[index].ring, Array(4).fill('85,255,255'), `${what}: the ring`);
        assert.deepEqual(atMenu.picture, atKeyWait[index].picture, `${what}: the picture at a menu`);
        assert.deepEqual(atMenu.panel, atKeyWait[index].panel, `${what}: the panel at a menu`);
      }
      expectNoErrors(errors);
    } finally {
      await close();
    }
  });
}

// A key-down as a keyboard of another layout sends it, through the browser's input: `key`
// and `text` as the layout gives them, `code` the key's place.
async function pressLayoutKey(page, { key, code, text = key, keyCode }) {
  const devtools = await page.context().newCDPSession(page);
  const common = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
  await devtools.send('Input.dispatchKeyEvent', { type: 'keyDown', ...common, text, unmodifiedText: text });
  await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  await devtools.detach();
}

test('the function keys but F11 stay the browser’s; every other key answers a key wait, and Ctrl+F11 and Ctrl+F12 change the pace', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    await page.evaluate(() => {
      window.prevented = [];
      addEventListener('keydown', (event) => {
        if (event.key !== 'Control') window.prevented.push(event.defaultPrevented);
      });
    });
    const { waits } = await page.evaluate(() => window.kikaku);
    const browsers = ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F12'];
    for (const key of browsers) await page.keyboard.press(key);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    const now = await page.evaluate(() => ({ ...window.kikaku, prevented: window.prevented }));
    assert.deepEqual(now.prevented, Array(browsers.length).fill(false), 'no default action kept');
    assert.deepEqual([now.state, now.reads, now.waits], ['waiting', 1, waits], 'no key for the lesson');

    await page.keyboard.press('Control+F12');
    await page.keyboard.press('Control+F12');
    await page.keyboard.press('Control+F11');
    await page.waitForFunction(() => document.title === '規格の紙 — 2×');
    assert.deepEqual((await page.evaluate(() => window.prevented)).slice(-3), [true, true, true]);
    for (const [read, key] of [[1, 'ArrowDown'], [2, 'Home'], [3, 'Escape']].values()) {
      await waitFor(page, 'waiting', { reads: read });
      await page.keyboard.press(key);
    }
    await waitFor(page, 'waiting', { reads: 4 });
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('at a menu the digit keys answer by their place on any layout; a character the menu cannot take is named in the status', async () => {
  const { page, errors, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
    for (let read = 1; read <= 3; read += 1) {
      await waitFor(page, 'waiting', { reads: read });
      await page.keyboard.press('x');
    }
    await waitFor(page, 'waiting', { reads: 4 });
    // AZERTY: the key marked 2 types "é" unshifted; it answers 2, so the final menu follows.
    await pressLayoutKey(page, { key: 'é', code: 'Digit2', keyCode: 50 });
    await page.keyboard.press('Enter');
    await waitFor(page, 'waiting', { reads: 5 });
    assert.deepEqual(await caption(page), CAPTIONS.final);

    // A character code page 932 lacks: the status says so and which answers the menu takes.
    await page.keyboard.insertText('ü');
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    assert.deepEqual(
      await page.$$eval('#status [lang]', (parts) => parts.map((p) => [p.lang, p.textContent])),
      [
        ['ja', '「ü」は入力できません。メニューの答えは 1 か 2 です。'],
        ['en', '“ü” cannot be typed here: the menu takes 1 or 2.'],
      ],
    );
    assert.equal((await page.evaluate(() => window.kikaku)).reads, 5, 'the menu still asks');
    // The numeric pad's 1 starts again: the first sheet's first key wait.
    await pressLayoutKey(page, { key: '1', code: 'Numpad1', keyCode: 97 });
    assert.equal(await page.textContent('#status'), '', 'the next key clears the status');
    await page.keyboard.press('Enter');
    await waitFor(page, 'waiting', { reads: 6 });
    assert.deepEqual(await caption(page), CAPTIONS.turning);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('on a notched phone in landscape the picture and the panel keep clear of the notch', async () => {
  const { page, errors, close } = await openPage({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
  });
  try {
    const devtools = await page.context().newCDPSession(page);
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    await devtools.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    await page.waitForFunction(
      (left) => document.getElementById('screen').getBoundingClientRect().x >= left,
      insets.left,
    );
    const [picture, panel] = await page.evaluate(() =>
      ['screen', 'panel'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
    );
    assert.ok(picture.left >= insets.left + RING, `the picture at ${picture.left}`);
    assert.ok(picture.bottom <= 390 - insets.bottom - RING, `the picture down to ${picture.bottom}`);
    assert.ok(panel.right <= 844 - insets.right, `the panel up to ${panel.right}`);
    assert.ok(picture.height >= 0.75 * (390 - insets.bottom), 'the picture still takes the height');
    await devtools.detach();
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// Waits until `test(arg)` holds in the page, and says `what` when it never does.
async function until(page, what, test, arg = null) {
  await page.waitForFunction(test, arg, { timeout: 10000 }).catch((error) => {
    throw new Error(`${what} never came`, { cause: error });
  });
}

// Presses the runtime's keys with the focus on `selector` and checks what each does: the pace,
// the pause, full screen, and (with `steps`) Skip and Back at a key wait.
async function runtimeKeysOn(page, selector, { steps = true } = {}) {
  await page.focus(selector);
  const on = `on ${selector}`;
  const press = async (key, what, test, arg) => {
    await page.keyboard.press(key);
    await until(page, `${key} ${on}: ${what}`, test, arg);
  };
  await press('Control+F12', 'the double pace', () => document.title === '規格の紙 — 2×');
  await press('Control+F11', 'the pace halved', () => document.title === '規格の紙');
  await press('Pause', 'the pause', () => window.kikaku.paused);
  await press('Control+P', 'the end of the pause', () => !window.kikaku.paused);
  await press('F11', 'full screen', () => document.fullscreenElement?.id === 'lesson');
  await press('F11', 'the end of full screen', () => document.fullscreenElement === null);
  if (steps) {
    const { step, waits } = await page.evaluate(() => window.kikaku);
    await press('Control+ArrowRight', 'Skip', (s) => window.kikaku.step !== s, step);
    const at = ([s, w]) => window.kikaku.step === s && window.kikaku.waits > w;
    await press('Control+ArrowLeft', 'Back', at, [step, waits]);
  }
  assert.ok(await page.evaluate((s) => document.activeElement.matches(s), selector), on);
}

test('the runtime’s keys work with the focus on every control; a control keeps its own keys', async () => {
  const { page, errors, close } = await openPage({ viewport: { width: 1366, height: 768 } });
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const controls = ['#back', '#skip', '#pause', '#slower', '#faster', '#fullscreen'];
    for (const selector of [...controls, '#autoplay', '#chapters']) {
      await runtimeKeysOn(page, selector);
    }
    assert.equal((await page.evaluate(() => window.kikaku)).step, 'A3-turn');
    // Enter on a button presses it, and is no key for the lesson.
    const { reads } = await page.evaluate(() => window.kikaku);
    await page.focus('#pause');
    await page.keyboard.press('Enter');
    await until(page, 'the pause by its button', () => window.kikaku.paused);
    await page.keyboard.press(' ');
    await until(page, 'the end of the pause by its button', () => !window.kikaku.paused);
    const now = await page.evaluate(() => window.kikaku);
    assert.deepEqual([now.step, now.reads], ['A3-turn', reads], 'paused and went on, no key');
    // At a menu, on an answer: Back takes the answers away and goes to the read before.
    for (const step of ['A3-slide', 'A3-enlarge', 'A3-menu']) {
      await page.click('#skip');
      await until(
        page,
        step,
        (s) => window.kikaku.step === s && window.kikaku.state === 'waiting',
        step,
      );
    }
    await runtimeKeysOn(page, '#answers button', { steps: false });
    await page.keyboard.press('Control+ArrowLeft');
    await until(page, 'Back from the menu', () => window.kikaku.step === 'A3-enlarge');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// A key pressed with an input method on, through the browser's input: the input method takes
// the key-down ("Process", key code 229) and composes `text` of it.
async function pressThroughInputMethod(page, code, text) {
  const devtools = await page.context().newCDPSession(page);
  const common = { key: 'Process', code, windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
  await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
  await devtools.send('Input.imeSetComposition', { text, selectionStart: 1, selectionEnd: 1 });
  await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  await devtools.detach();
}

const composition = (page) =>
  page.$eval('#keyboard', (input) => [input.classList.contains('composing'), input.value]);

test('with an input method on, a key at “(ANY KEY)” goes on and leaves no composition; at a menu it composes', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
    await pressThroughInputMethod(page, 'KeyA', 'あ');
    await waitFor(page, 'waiting', { reads: 2 });
    assert.deepEqual(await composition(page), [false, ''], 'no composition after the key wait');
    await pressThroughInputMethod(page, 'Digit1', '１');
    await waitFor(page, 'waiting', { reads: 3 });
    await page.keyboard.press('x');
    await waitFor(page, 'waiting', { reads: 4 });
    // The menu: the input method composes "２", nothing reaches the lesson until it commits.
    const { waits } = await page.evaluate(() => window.kikaku);
    await pressThroughInputMethod(page, 'Digit2', '２');
    await page.waitForFunction(() =>
      document.getElementById('keyboard').classList.contains('composing'),
    );
    await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
    assert.equal((await page.evaluate(() => window.kikaku)).waits, waits, 'composing at the menu');
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Input.insertText', { text: '２' });
    await devtools.detach();
    await page.keyboard.press('Enter');
    await waitFor(page, 'waiting', { reads: 5 });
    assert.deepEqual(await caption(page), CAPTIONS.final, '２ stopped at the menu');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('a composition left open as autoplay answers the menu is dropped, and the lesson plays on', async () => {
  const { page, errors, close } = await openPage({ address: '?autoplay' });
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
    await page.waitForFunction(
      () => window.kikaku.step === 'A3-menu' && window.kikaku.state === 'waiting',
      null,
      { timeout: 20000 },
    );
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Input.imeSetComposition', {
      text: '２',
      selectionStart: 1,
      selectionEnd: 1,
    });
    await devtools.detach();
    await page.waitForFunction(() => window.kikaku.step === 'A4-turn', null, { timeout: 20000 });
    assert.deepEqual(await composition(page), [false, ''], 'no composition open after the menu');
    assert.equal((await page.evaluate(() => window.kikaku)).autoplay, true, 'still playing');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
