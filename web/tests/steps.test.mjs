// The lesson's steps on the page, in headless Chromium: a link to a step of each kind opens
// the lesson at that read with exactly the pixels of kikaku-record's shot of a plain run
// there; the address follows the lesson without a history entry per step, and a reload
// returns to it; Back, Skip and the chapters list go where they say; the page offers to go
// on from the step it remembers, and starts at the beginning where storage is refused or the
// address names no step; autoplay plays a whole sheet without input, and a key ends it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import {
  canvasPixels,
  expectNoErrors,
  openPage,
  pixelDifference,
  recorderShots,
  STEPS,
  waitFor,
} from './harness.mjs';

const SHOTS = recorderShots('a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 2<CR>');

// Waits until the lesson waits at a read of step `name`, at a later wait than `after`.
async function atStep(page, name, after = null) {
  await page.waitForFunction(
    ([wanted, waits]) =>
      window.kikaku.state === 'waiting' &&
      window.kikaku.step === wanted &&
      (waits === null || window.kikaku.waits > waits),
    [name, after],
    { timeout: 20000 },
  );
}

const waits = (page) => page.evaluate(() => window.kikaku.waits);

// The picture is the recorder's shot of the plain run at step `name`.
async function showsStep(page, name) {
  const at = STEPS.indexOf(name);
  const difference = pixelDifference(await canvasPixels(page), SHOTS[at], `step-${name}`);
  assert.equal(difference, null, `the picture at ${name}`);
}

// The lesson reaches step `name` (as atStep) and shows the recorder's shot there.
async function reachesStep(page, name, after = null) {
  await atStep(page, name, after);
  await showsStep(page, name);
}

// The lesson waits at step `name` and is still at that same wait `ms` later; that wait's number.
async function staysAt(page, name, ms, message) {
  await atStep(page, name);
  const before = await waits(page);
  await page.waitForTimeout(ms);
  assert.deepEqual(
    await page.evaluate(() => [window.kikaku.step, window.kikaku.waits]),
    [name, before],
    message,
  );
  return before;
}

// Opens `url` afresh in another tab of the same browser profile (and closes `old`), its
// errors going to `errors`.
async function reopen(context, old, url, errors) {
  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await old.close();
  await page.goto(url);
  return page;
}

const address = (page) => page.evaluate(() => [location.hash, history.length]);

test('a link to a turn, a slide, an enlarging, a menu and the final menu opens the lesson at that read', async () => {
  const opened = await openPage();
  const { context, url, foreign, errors, close } = opened;
  let { page } = opened;
  try {
    for (const name of ['A4-turn', 'A5-slide', 'A3-enlarge', 'A4-menu', 'final']) {
      page = await reopen(context, page, `${url}#${name}`, errors);
      await reachesStep(page, name);
      assert.equal((await address(page))[0], `#${name}`);
    }
    // At a menu of a link the answers are offered as at any menu.
    assert.equal(await page.locator('#answers button').count(), 2, 'the final menu’s answers');
    assert.deepEqual(foreign, []);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('Back and Skip go a read back and on; the address follows each step, with no history entry; a reload returns there', async () => {
  const { page, errors, close } = await openPage();
  try {
    await atStep(page, 'A3-turn');
    const [hash, entries] = await address(page);
    assert.equal(hash, '#A3-turn');
    const bar = await page.$$eval('#bar > button', (items) =>
      items.map((item) => [
        item.id,
        item.querySelector('[lang="ja"]').textContent,
        item.querySelector('[lang="en"]').textContent,
      ]),
    );
    assert.deepEqual(bar.slice(0, 2), [
      ['back', '戻る', 'Back'],
      ['skip', '飛ばす', 'Skip'],
    ]);
    // Skip at a key wait: a key, then the animation skipped to the next read.
    await page.click('#skip');
    await reachesStep(page, 'A3-slide');
    await page.keyboard.press('a');
    await atStep(page, 'A3-enlarge');
    // Back twice: two reads back, each as it began.
    let before = await waits(page);
    await page.click('#back');
    await reachesStep(page, 'A3-slide', before);
    before = await waits(page);
    await page.click('#back');
    await reachesStep(page, 'A3-turn', before);
    // During the turning: Back to the read that started it, Skip to the next read.
    await page.keyboard.press('a');
    before = await waits(page);
    await page.click('#back');
    await reachesStep(page, 'A3-turn', before);
    await page.keyboard.press('a');
    await page.click('#skip');
    await reachesStep(page, 'A3-slide');
    // The keys do what the buttons do.
    before = await waits(page);
    await page.keyboard.press('Control+ArrowLeft');
    await atStep(page, 'A3-turn', before);
    await page.keyboard.press('Control+ArrowRight');
    await atStep(page, 'A3-slide');
    assert.deepEqual(await address(page), ['#A3-slide', entries], 'the address, no new entry');
    await page.reload();
    await reachesStep(page, 'A3-slide');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('the chapters list names the 16 steps in both languages and goes to the one chosen, by keyboard too', async () => {
  const { page, errors, close } = await openPage({ viewport: { width: 390, height: 844 } });
  try {
    await atStep(page, 'A3-turn');
    const list = await page.$eval('#chapters', (select) => ({
      name: select.getAttribute('aria-labelledby'),
      options: [...select.options].filter((o) => o.value).map((o) => [o.value, o.textContent]),
      value: select.value,
    }));
    assert.equal(list.name, 'chapters-name');
    assert.deepEqual(list.options.map(([value]) => value), STEPS);
    assert.deepEqual(list.options[4], ['A4-turn', 'A4 · 回転 / A4 · turning']);
    assert.equal(list.value, 'A3-turn', 'it shows the step the lesson is at');
    await page.selectOption('#chapters', 'A6-enlarge');
    await reachesStep(page, 'A6-enlarge');
    // By keyboard: the list takes the focus and its arrow keys choose.
    await page.focus('#chapters');
    await page.keyboard.press('ArrowUp');
    await reachesStep(page, 'A6-slide');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'chapters');
    // After the lesson's end a chapter starts it again there.
    await page.selectOption('#chapters', 'final');
    await atStep(page, 'final');
    await page.click('#answers button:nth-child(2)');
    await waitFor(page, 'ended');
    await page.selectOption('#chapters', 'A5-turn');
    await reachesStep(page, 'A5-turn');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('opened again at the bare address it offers to go on from the step remembered, or to start from the beginning', async () => {
  const opened = await openPage();
  const { context, url, errors, close } = opened;
  let { page } = opened;
  try {
    await atStep(page, 'A3-turn');
    await page.selectOption('#chapters', 'A4-slide');
    await atStep(page, 'A4-slide');
    const stored = await page.evaluate(() => Object.keys(localStorage));
    assert.deepEqual(stored, ['kikaku.step'], 'nothing but the step is stored');
    for (const goOn of [true, false]) {
      page = await reopen(context, page, url, errors);
      await page.waitForSelector('#resume:not([hidden])');
      const offer = await page.$eval('#resume-yes', (b) =>
        [...b.querySelectorAll('[lang]')].map((s) => s.textContent),
      );
      assert.deepEqual(offer, ['続きから A4 · 移動', 'Go on from A4 · sliding']);
      await page.click(goOn ? '#resume-yes' : '#resume-no');
      assert.equal(await page.isVisible('#resume'), false, 'the offer is gone');
      await reachesStep(page, goOn ? 'A4-slide' : 'A3-turn');
    }
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('the offer to go on is not made under ?autoplay, and an input for the lesson answers it', async () => {
  const opened = await openPage();
  const { context, url, errors, close } = opened;
  let { page } = opened;
  try {
    await atStep(page, 'A3-turn');
    await page.selectOption('#chapters', 'A4-slide');
    await atStep(page, 'A4-slide');
    // A display that plays by itself asks nothing, and plays from the beginning.
    page = await reopen(context, page, `${url}?autoplay`, errors);
    await page.waitForFunction(() => window.kikaku.autoplay === true);
    await atStep(page, 'A3-turn');
    assert.equal(await page.isVisible('#resume'), false, 'no offer under ?autoplay');
    // A key for the lesson answers the offer: the lesson goes on from where it is.
    page = await reopen(context, page, url, errors);
    await page.waitForSelector('#resume:not([hidden])');
    await atStep(page, 'A3-turn');
    await page.keyboard.press('a');
    await atStep(page, 'A3-slide');
    assert.equal(await page.isVisible('#resume'), false, 'the key answered the offer');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('the offer to go on stays when the page is hidden and shown again, and through the pause and the pace keys', async () => {
  const opened = await openPage();
  const { context, url, errors, close } = opened;
  let { page } = opened;
  try {
    await page.selectOption('#chapters', 'A4-slide');
    await atStep(page, 'A4-slide');
    page = await reopen(context, page, url, errors);
    await page.waitForSelector('#resume:not([hidden])');
    // Switching tabs pauses a hidden lesson and goes on when it is shown: no answer.
    for (const hidden of [true, false]) {
      await page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    }
    await page.keyboard.press('Control+F12');
    await page.keyboard.press('Control+F11');
    assert.equal(await page.isVisible('#resume'), true, 'the offer stays');
    await page.click('#resume-yes');
    await atStep(page, 'A4-slide');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('on a phone a tap on the offer, Skip and Back does what it says and is no tap on the picture', async () => {
  const phone = { device: devices['Pixel 7'] };
  const opened = await openPage(phone);
  const { context, url, errors, close } = opened;
  let { page } = opened;
  try {
    await atStep(page, 'A3-turn');
    await page.selectOption('#chapters', 'A4-slide');
    await atStep(page, 'A4-slide');
    page = await reopen(context, page, url, errors);
    await page.waitForSelector('#resume:not([hidden])');
    await page.tap('#resume-yes');
    const before = await staysAt(page, 'A4-slide', 500, 'the tap on the offer went nowhere else');
    await page.tap('#skip');
    await reachesStep(page, 'A4-enlarge');
    await page.tap('#back');
    await reachesStep(page, 'A4-slide', before);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('where storage is refused the lesson simply starts at the beginning', async () => {
  const refuse = () => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('storage is refused', 'SecurityError');
      },
    });
  };
  const { page, errors, close } = await openPage({ init: refuse });
  try {
    await atStep(page, 'A3-turn');
    await page.keyboard.press('a');
    await atStep(page, 'A3-slide');
    assert.equal(await page.isVisible('#resume'), false);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('an address that names no step starts at the beginning, and the status says so once', async () => {
  const { page, errors, close } = await openPage({ address: '#A9-nowhere' });
  try {
    await atStep(page, 'A3-turn');
    const said = await page.$eval('#status', (s) =>
      [...s.querySelectorAll('[lang]')].map((part) => [part.lang, part.textContent]),
    );
    assert.deepEqual(said, [
      ['ja', '「#A9-nowhere」という段階はありません。最初から始めます。'],
      ['en', 'There is no step “#A9-nowhere”: the lesson starts at the beginning.'],
    ]);
    assert.equal((await address(page))[0], '#A3-turn');
    await page.keyboard.press('a');
    await atStep(page, 'A3-slide');
    assert.equal(await page.textContent('#status'), '', 'said once');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('?autoplay plays a whole sheet and its menu without input; a key ends it, the pace keys do not', async () => {
  const { page, errors, close } = await openPage({ address: '?autoplay' });
  try {
    await page.waitForFunction(() => window.kikaku.autoplay === true);
    assert.equal(await page.getAttribute('#autoplay', 'aria-pressed'), 'true');
    // At 8× each wait is 3/8 s; the pace keys leave autoplay on.
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
    await reachesStep(page, 'A4-turn');
    assert.equal(await page.evaluate(() => window.kikaku.autoplay), true);
    await page.waitForFunction(() => window.kikaku.step === 'A4-slide');
    // A key answers the read and gives control back: the next read waits for the user.
    await page.keyboard.press('a');
    await page.waitForFunction(() => window.kikaku.autoplay === false);
    assert.equal(await page.getAttribute('#autoplay', 'aria-pressed'), 'false');
    await staysAt(page, 'A4-enlarge', 1000, 'it waits');
    // The button turns it on again.
    await page.click('#autoplay');
    await page.waitForFunction(() => window.kikaku.step === 'A4-menu');
    await atStep(page, 'A5-turn');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// The picture in words, as the live region has it now: [Japanese, English].
const described = (page) =>
  page.$$eval('#caption #description [lang]', (parts) => parts.map((p) => p.textContent));

// The page at 8× pace.
async function faster(page) {
  for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
}

test('the picture in words at a step is a plain run’s, however the step was reached', async () => {
  const opened = await openPage();
  const { context, url, errors, close } = opened;
  let { page } = opened;
  try {
    // A plain run: every menu goes on, to the final menu.
    await faster(page);
    const plain = new Map();
    for (const name of STEPS) {
      await atStep(page, name);
      plain.set(name, await described(page));
      if (name === 'final') break;
      if (name.endsWith('-menu')) await page.keyboard.type('1');
      await page.keyboard.press(name.endsWith('-menu') ? 'Enter' : 'a');
    }
    assert.match(plain.get('A5-slide')[1], /148\.5 × 105 mm/);
    const says = async (name, how) =>
      assert.deepEqual(await described(page), plain.get(name), `${name} ${how}`);
    const reached = async (name, how, after = null) => {
      await atStep(page, name, after);
      await says(name, how);
    };

    page = await reopen(context, page, `${url}#A4-turn`, errors);
    await reached('A4-turn', 'by a link');
    await faster(page);
    await page.keyboard.press('a');
    await reached('A4-slide', 'after a link');
    await page.reload();
    await reached('A4-slide', 'after a reload');
    await page.selectOption('#chapters', 'A5-menu');
    await reached('A5-menu', 'as a chapter');
    let before = await waits(page);
    await page.click('#back');
    await reached('A5-enlarge', 'by Back', before);
    before = await waits(page);
    await page.click('#back');
    await reached('A5-slide', 'by Back twice', before);
    await page.evaluate(() => {
      location.hash = 'A6-enlarge';
    });
    await reached('A6-enlarge', 'by a link on the open page');
    await page.keyboard.press('a');
    await reached('final', 'after a link');
    await page.selectOption('#chapters', 'A3-menu');
    await reached('A3-menu', 'as a chapter');
    // "2" stops early: the final menu then says what it shows, A3 covered again.
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await atStep(page, 'final');
    assert.match((await described(page))[1], /Half of A3 is A4/);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
