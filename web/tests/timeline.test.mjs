// The timeline under the picture, in Chromium: a click and a drag on it show the lesson at
// that moment of the path where every menu goes on, paused, with exactly the pixels of
// kikaku-record's frame there, and Pause goes on from it; its keys (an arrow a frame, Page
// Down a step, End the final menu) with the runtime's own keys still working on it; its
// value names the step and the frame as the status does; after a menu answered "2" it shows
// the final menu, and a click elsewhere follows the path every menu goes on, also once the
// lesson has ended.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  canvasPixels,
  expectNoErrors,
  openPage,
  pixelDifference,
  recorderShots,
  waitFor,
} from './harness.mjs';
import { placeOf, scriptTo, shareOf } from './timeline_path.mjs';

const timelineOf = (page) => page.evaluate(() => window.kikaku.timeline);
const slider = (page) =>
  page.evaluate(() => {
    const element = document.getElementById('timeline');
    return {
      now: Number(element.getAttribute('aria-valuenow')),
      max: Number(element.getAttribute('aria-valuemax')),
      text: element.getAttribute('aria-valuetext'),
      role: element.getAttribute('role'),
      place: window.kikaku.frame.place,
      state: window.kikaku.state,
      step: window.kikaku.step,
    };
  });

// The page's point over moment `moment` of the track.
async function pointAt(page, timeline, moment) {
  const box = await page.locator('#timeline .track').boundingBox();
  return { x: box.x + shareOf(timeline, moment) * box.width, y: box.y + box.height / 2 };
}

// Waits until the program shows moment `moment` in `state`.
async function shown(page, moment, state) {
  await page.waitForFunction(
    ([m, s]) => window.kikaku.timeline.moment === m && window.kikaku.state === s,
    [moment, state],
    { timeout: 20000 },
  );
}

async function expectRecorderPicture(page, timeline, moment, name) {
  const shot = recorderShots(scriptTo(timeline, placeOf(timeline, moment)), { keysRunOut: true });
  const difference = pixelDifference(await canvasPixels(page), shot.at(-1), `timeline-${name}`);
  assert.equal(difference, null, `${name}, moment ${moment}: ${difference}`);
}

// A step's moment: that of its read.
const readOf = (timeline, name) => timeline.steps.find((step) => step.name === name).moment;

test('a click and a drag show the recorder’s frame of that moment, paused; Pause goes on', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const timeline = await timelineOf(page);
    assert.equal(timeline.steps.length, 16);
    const start = await slider(page);
    assert.deepEqual(
      [start.role, start.now, start.max],
      ['slider', readOf(timeline, 'A3-turn'), timeline.count - 1],
    );

    // A click on the fifth frame of the first turning.
    const clicked = readOf(timeline, 'A3-turn') + 5;
    const at = await pointAt(page, timeline, clicked);
    await page.mouse.click(at.x, at.y);
    await shown(page, clicked, 'paused');
    await expectRecorderPicture(page, timeline, clicked, 'click');
    const value = await slider(page);
    assert.equal(value.now, clicked);
    assert.match(value.text, / · 5 \/ \d+$/);
    assert.equal(value.text, value.place, 'the value names the frame as the status does');

    // A drag from there into the fourth frame of A4's sliding, across steps and a menu.
    const dragged = readOf(timeline, 'A4-slide') + 4;
    await page.mouse.down();
    for (let i = 1; i <= 12; i += 1) {
      const moment = Math.round(clicked + ((dragged - clicked) * i) / 12);
      const point = await pointAt(page, timeline, moment);
      await page.mouse.move(point.x, point.y);
    }
    await page.mouse.up();
    await shown(page, dragged, 'paused');
    await expectRecorderPicture(page, timeline, dragged, 'drag');
    assert.equal((await slider(page)).text, (await slider(page)).place);

    // Letting go stayed paused; Pause plays on from there, to the next read.
    await page.keyboard.press('Pause');
    await page.waitForFunction(
      () => window.kikaku.state === 'waiting' && window.kikaku.step === 'A4-enlarge',
    );
    const on = await slider(page);
    assert.equal(on.now, readOf(timeline, 'A4-enlarge'));
    assert.match(on.text, /^A4 · [^·\d]+$/, 'a read is named by its step alone');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('its keys: an arrow a frame, Page Down a step, End the final menu; the runtime’s keys still work', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const timeline = await timelineOf(page);
    await page.focus('#timeline');
    const turn = readOf(timeline, 'A3-turn');
    await page.keyboard.press('ArrowRight');
    await shown(page, turn + 1, 'paused');
    await page.keyboard.press('ArrowRight');
    await shown(page, turn + 2, 'paused');
    await expectRecorderPicture(page, timeline, turn + 2, 'arrow');
    // Shift+Left is the runtime's frame back, on the focused timeline too.
    await page.keyboard.press('Shift+ArrowLeft');
    await shown(page, turn + 1, 'paused');
    await page.keyboard.press('PageDown');
    await shown(page, readOf(timeline, 'A3-slide'), 'waiting');
    assert.equal((await slider(page)).step, 'A3-slide');
    await page.keyboard.press('End');
    await shown(page, timeline.count - 1, 'waiting');
    const end = await slider(page);
    assert.deepEqual([end.step, end.now], ['final', timeline.count - 1]);
    await page.keyboard.press('ArrowLeft');
    await shown(page, timeline.count - 2, 'paused');
    await expectRecorderPicture(page, timeline, timeline.count - 2, 'before-final');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'timeline');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

test('after a menu answered “2” it shows the final menu, and a click follows the path', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const timeline = await timelineOf(page);
    for (const key of ['a', 'b', 'c']) {
      const reads = await page.evaluate(() => window.kikaku.reads);
      await page.keyboard.press(key);
      await waitFor(page, 'waiting', { reads: reads + 1 });
    }
    await page.keyboard.press('2');
    await page.keyboard.press('Enter');
    await page.waitForFunction(
      () => window.kikaku.step === 'final' && window.kikaku.state === 'waiting',
    );
    assert.equal((await slider(page)).now, timeline.count - 1, 'the final menu, another path');
    // Back onto the path: the second sheet's third frame of its turning.
    const moment = readOf(timeline, 'A4-turn') + 3;
    const at = await pointAt(page, timeline, moment);
    await page.mouse.click(at.x, at.y);
    await shown(page, moment, 'paused');
    await expectRecorderPicture(page, timeline, moment, 'other-path');
    // After the lesson has ended, a click still shows its moment.
    await page.focus('#timeline');
    await page.keyboard.press('End');
    await shown(page, timeline.count - 1, 'waiting');
    // The menu's answer goes to the lesson, not to the slider, a control that keeps its keys.
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('2');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.kikaku.state === 'ended');
    const later = readOf(timeline, 'A5-turn') + 2;
    const there = await pointAt(page, timeline, later);
    await page.mouse.click(there.x, there.y);
    await shown(page, later, 'paused');
    await expectRecorderPicture(page, timeline, later, 'after-the-end');
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// The first picture does not wait for the timeline's moments: the program measures them at
// its first yield after it, and the timeline is there, at the moment shown, by the first wait.
test('the timeline comes after the first picture, at the moment shown, by the first wait', async () => {
  // Notes, as the page is told its timeline, whether the first picture was shown.
  const init = () => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = value;
        const page = value.kikakuPage;
        if (!page || page.timelineNoted) return;
        const told = page.timeline;
        page.timelineNoted = true;
        page.timeline = (...args) => {
          window.pictureBeforeTimeline ??=
            performance.getEntriesByName('kikaku: first picture', 'mark').length > 0;
          return told(...args);
        };
      },
    });
  };
  const { page, errors, close } = await openPage({ init });
  try {
    await waitFor(page, 'waiting');
    assert.equal(await page.evaluate(() => window.pictureBeforeTimeline), true);
    const timeline = await timelineOf(page);
    assert.equal(timeline.moment, timeline.steps[0].moment);
    assert.equal((await slider(page)).now, timeline.steps[0].moment);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});

// Notes every moment the program tells the page, and every write of the slider's value and
// of the thumb's place, with when it came.
function noteTimeline() {
  window.timelineNotes = { told: [], values: [], thumbs: [] };
  const notes = window.timelineNotes;
  const page = window.Module.kikakuPage;
  const told = page.timelineAt;
  page.timelineAt = (moment) => {
    notes.told.push({ moment, at: performance.now() });
    told(moment);
  };
  const element = document.getElementById('timeline');
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.attributeName === 'aria-valuenow') {
        notes.values.push(Number(element.getAttribute('aria-valuenow')));
      } else notes.thumbs.push(record.target.style.transform);
    }
  }).observe(element, { attributes: true, subtree: true, attributeFilter: ['aria-valuenow', 'style'] });
}

// The thumb's place on the track, in device pixels, and where the moment shown puts it.
const thumbPlace = (page) =>
  page.evaluate(() => {
    const ratio = window.devicePixelRatio;
    const track = document.querySelector('#timeline .track').getBoundingClientRect();
    const rail = document.querySelector('#timeline .rail').getBoundingClientRect();
    const { count, moment } = window.kikaku.timeline;
    const share = moment / Math.max(1, count - 1);
    return { at: (rail.left - track.left) * ratio, exact: Math.round(share * track.width * ratio) };
  });

test('while the lesson plays unwatched the slider follows at its pace, exactly once it stops or has the focus', async () => {
  const { page, errors, close } = await openPage();
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    const timeline = await timelineOf(page);
    await page.evaluate(noteTimeline);

    // The first turning, with the focus on the lesson: fewer writes than pictures, each at
    // most once a second (the value) and four times a second (the thumb).
    await page.keyboard.press('a');
    await waitFor(page, 'waiting', { reads: 2 });
    const played = await page.evaluate(() => window.timelineNotes);
    const seconds = (played.told.at(-1).at - played.told[0].at) / 1000;
    assert.ok(played.told.length > 10, `the turning told ${played.told.length} moments`);
    assert.ok(played.values.length <= 2 + seconds, `${played.values.length} values in ${seconds} s`);
    assert.ok(played.thumbs.length <= 2 + 4 * seconds, `${played.thumbs.length} thumb moves in ${seconds} s`);
    // At the wait both are exact.
    const slide = readOf(timeline, 'A3-slide');
    const stopped = await slider(page);
    assert.deepEqual([stopped.now, stopped.text], [slide, stopped.place || stopped.text]);
    assert.match(stopped.text, /^A3 · [^·\d]+$/);
    const place = await thumbPlace(page);
    assert.ok(Math.abs(place.at - place.exact) < 0.5, `the thumb at ${place.at}, not ${place.exact}`);

    // With the focus on the slider, taken as the sliding has begun, its value follows every
    // moment told.
    await page.keyboard.press('a');
    await page.evaluate(() => {
      document.getElementById('timeline').focus();
      window.timelineNotes.told.length = 0;
      window.timelineNotes.values.length = 0;
    });
    await waitFor(page, 'waiting', { reads: 3 });
    const watched = await page.evaluate(() => window.timelineNotes);
    const told = watched.told.map(({ moment }) => moment);
    assert.ok(told.length > 3, `the sliding told ${told.length} moments after the focus`);
    assert.deepEqual(watched.values.slice(-told.length), told);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
