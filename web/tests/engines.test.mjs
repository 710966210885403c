// The lesson in Chromium, Firefox and WebKit alike: a whole run by keys (every key the
// lesson takes, and the runtime's own) shows at every read and at the end exactly the pixels
// of kikaku-record's shots of the same keys, with each read's caption; a run by mouse alone,
// the answer buttons among it, does too; a reload without the network runs the lesson from
// the service worker's cache; in a frame of another origin the lesson takes the keyboard only
// when clicked; a language chosen switches in place; a click on the timeline shows the
// recorder's picture of that moment. Every request off the page's origin is refused and fails
// the test.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  CAPTIONS,
  ENGINES,
  RUN_CAPTIONS,
  enginePixels,
  expectNoErrors,
  openEngine,
  pixelDifference,
  recorderShots,
  sessionWaitFor as waitFor,
} from './harness.mjs';
import { placeOf, scriptTo } from './timeline_path.mjs';

// How far the program is, without its canvas.
const watched = (s) =>
  s.evaluate(() => {
    const { picture, ...rest } = window.kikaku;
    return { ...rest, title: document.title };
  });

// Waits until the program has taken the read's answer: it runs on, or is at a later read.
const answered = (s, read) =>
  s.until(
    (n) => window.kikaku.reads > n || !['waiting', 'loading'].includes(window.kikaku.state),
    read,
    `an answer to read ${read}`,
  );

const caption = (s) =>
  s.evaluate(() => {
    const live = document.querySelector('[aria-live="polite"]');
    return ['ja', 'en'].map((lang) => live.querySelector(`[lang="${lang}"]`).textContent);
  });

// Two animation frames: time for a key, had one been delivered, to end a wait.
const twoFrames = (s) =>
  s.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

async function expectShot(s, shots, index, name) {
  const label = `${s.engine}-${name}-${`${index + 1}`.padStart(4, '0')}`;
  const difference = pixelDifference(await enginePixels(s), shots[index], label);
  assert.equal(difference, null, `${s.engine}, shot ${index + 1}: ${difference}`);
}

// Each read of the run by keys: the keys typed at it, each at its own wait; `busy`, a key
// typed during the animation that follows (turning or enlarging, the longer ones), which the
// lesson drains; `pause`, the runtime key that pauses that animation and lets it go on;
// `alone`, modifier keys pressed alone first, which give nothing; `fullscreen`, F11 and
// Alt+Enter first, each twice. Every key that the lesson takes on the page is here.
const KEY_RUN = [
  { keys: [' '], busy: 'a' },
  { keys: ['Enter'], alone: ['Shift', 'Control', 'Alt'] },
  { keys: ['Delete'], busy: ' ' },
  { keys: ['2', 'Backspace', 'Enter'] },
  { keys: ['ArrowUp'], pause: 'Control+P' },
  { keys: ['ArrowDown'] },
  { keys: ['ArrowLeft'], pause: 'Pause' },
  { keys: ['2', 'Escape', '1', 'Enter'] },
  { keys: ['ArrowRight'], fullscreen: true },
  { keys: ['Home'] },
  { keys: ['End'] },
  { keys: ['1', 'Enter'] },
  { keys: ['PageUp'] },
  { keys: ['PageDown'] },
  { keys: ['Insert'] },
  // The final menu: 3 asks again; 2 ends the lesson.
  { keys: ['3', 'Enter'] },
  { keys: ['2', 'Enter'] },
];

const RECORDER_NAMES = {
  ' ': '<Space>',
  Enter: '<CR>',
  Escape: '<Esc>',
  Backspace: '<BS>',
  Delete: '<Del>',
  ArrowUp: '<Up>',
  ArrowDown: '<Down>',
  ArrowLeft: '<Left>',
  ArrowRight: '<Right>',
};
const recorderKey = (key) => RECORDER_NAMES[key] ?? (key.length === 1 ? key : `<${key}>`);
const keyScript = (run) =>
  run
    .map(
      ({ keys, busy }) => keys.map(recorderKey).join(' ') + (busy ? ` [${recorderKey(busy)}]` : ''),
    )
    .join(' ');

// A plain run, whose first two reads Back and Skip reach again.
const STEP_SHOTS = recorderShots('a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>');

// Whether the engine, as the tests run it, lets a page go full screen: headless Firefox
// refuses every request ("Fullscreen request denied"), from a key or a button alike.
const FULLSCREEN = { chromium: true, firefox: false, webkit: true };

// F11 and Alt+Enter each enter full screen and leave it, where the engine allows it; where
// it does not they do nothing. Neither is a key for the lesson.
async function toggleFullscreen(s) {
  const before = await watched(s);
  const allowed = FULLSCREEN[s.engine];
  for (const keys of ['F11', 'Alt+Enter']) {
    if (!allowed) {
      await s.press(keys);
      await twoFrames(s);
      assert.equal(await s.evaluate(() => document.fullscreenElement), null);
      continue;
    }
    await s.press(keys);
    await s.until(
      () => document.fullscreenElement?.id === 'lesson',
      null,
      `full screen by ${keys}`,
    );
    await s.press(keys);
    await s.until(() => document.fullscreenElement === null, null, `the window again by ${keys}`);
  }
  await twoFrames(s);
  const after = await watched(s);
  assert.deepEqual([after.state, after.waits], ['waiting', before.waits], 'no key for the lesson');
  return allowed;
}

async function answer(s, read, number) {
  if (read.pause) await s.press(read.pause);
  if (read.alone) {
    const { waits } = await watched(s);
    for (const key of read.alone) await s.press(key);
    await twoFrames(s);
    assert.equal((await watched(s)).waits, waits, `${read.alone.join(', ')} alone give nothing`);
  }
  for (const [index, key] of read.keys.entries()) {
    const { waits } = await watched(s);
    await s.press(key);
    if (index + 1 < read.keys.length) await waitFor(s, 'waiting', { reads: number, after: waits });
  }
  await answered(s, number);
  if (read.busy) await s.press(read.busy);
  if (read.pause) {
    await waitFor(s, 'paused');
    assert.equal((await watched(s)).title, '規格の紙 — 一時停止 — 8×');
    await s.press(read.pause);
  }
}

// The keys of a run by mouse alone: a click at the first wait and one during its turning,
// with a typed key; then 2 at both menus.
const MOUSE_SCRIPT = '<Space> [<Space> x] <Space> <Space> <Esc> 2 <CR> <Esc> 2 <CR>';

// Clicks the answer button whose text begins with `name`.
async function clickAnswer(s, name) {
  const index = await s.evaluate(
    (wanted) =>
      [...document.querySelectorAll('#answers button')].findIndex((b) =>
        b.textContent.trim().startsWith(wanted),
      ),
    name,
  );
  assert.ok(index >= 0, `an answer button ${name}`);
  await s.click(`#answers button:nth-child(${index + 1})`);
}

// What a frame's test cannot see in an engine, and why.
const FRAME_LIMITS = {
  firefox: {
    // Headless Firefox's window never has the focus, so a click cannot move it into the frame.
    clickLeavesFocusOut: true,
  },
  webkit: { focusOnLoad: 'WebKitWebDriver focuses a frame as it switches into it to run a script' },
};

const KEY_SHOTS = recorderShots(keyScript(KEY_RUN));
const MOUSE_SHOTS = recorderShots(MOUSE_SCRIPT);

// The visible canvas's whole factor, and the count of its pixels that differ from the
// picture pixel whose block they lie in (in the page).
function blocksDiffering() {
  const visible = document.getElementById('screen');
  const factor = visible.width / 640;
  const shown = visible.getContext('2d').getImageData(0, 0, visible.width, visible.height).data;
  const held = window.kikaku.picture.getContext('2d').getImageData(0, 0, 640, 400).data;
  let differ = 0;
  for (let y = 0; y < visible.height; y += 1) {
    for (let x = 0; x < visible.width; x += 1) {
      const at = (y * visible.width + x) * 4;
      const from = (Math.floor(y / factor) * 640 + Math.floor(x / factor)) * 4;
      if ([0, 1, 2].some((c) => shown[at + c] !== held[from + c])) differ += 1;
    }
  }
  return { factor, differ };
}

// One engine after another: side by side on two cores, keys typed during an animation would
// land after its end.
for (const engine of ENGINES) {
  describe(engine, () => {
    test('a whole run by keys shows the recorder’s pixels and captions at every read, offline', async (t) => {
      assert.equal(KEY_SHOTS.length, KEY_RUN.length + 1, 'a shot for each read and one at the end');
      const s = await openEngine(engine);
      try {
        // The worker fills its cache after the page's own downloads: the network goes once it
        // has, and nothing the lesson does needs it after that.
        await s.until(
          () => navigator.serviceWorker?.controller != null,
          null,
          'the service worker',
        );
        await s.offline();
        // 8× pace during the title's animation: up three times, down once, up again.
        for (const keys of ['Control+F12', 'Control+F12', 'Control+F12', 'Control+F11'])
          await s.press(keys);
        await s.until(() => document.title === '規格の紙 — 4×', null, 'the pace 4×');
        await s.press('Control+F12');
        await s.until(() => document.title === '規格の紙 — 8×', null, 'the pace 8×');
        const captions = [...RUN_CAPTIONS, CAPTIONS.final];
        for (const [index, read] of KEY_RUN.entries()) {
          await waitFor(s, 'waiting', { reads: index + 1 });
          await expectShot(s, KEY_SHOTS, index, 'keys');
          assert.deepEqual(await caption(s), captions[index], `the caption at read ${index + 1}`);
          if (read.fullscreen)
            t.diagnostic(`full screen: ${(await toggleFullscreen(s)) ? 'yes' : 'not allowed'}`);
          await answer(s, read, index + 1);
        }
        await waitFor(s, 'ended');
        await expectShot(s, KEY_SHOTS, KEY_RUN.length, 'keys');
        assert.deepEqual(await caption(s), ['', ''], 'the last screen is blank');
        assert.match(
          await s.evaluate(() => document.getElementById('status').textContent),
          /The lesson has ended/,
        );
        await s.press('Enter');
        await waitFor(s, 'waiting', { reads: 1 });
        assert.equal((await watched(s)).runs, 2, 'Enter started it again');
        await expectShot(s, KEY_SHOTS, 0, 'keys');
        assert.deepEqual(s.foreign, [], 'no request leaves the page’s origin');
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('a language chosen in the list switches in place, at the same step', async () => {
      const s = await openEngine(engine, { address: '#A4-turn' });
      try {
        const atA4Turn = () =>
          s.until(
            () => window.kikaku.state === 'waiting' && window.kikaku.step === 'A4-turn',
            null,
            'A4-turn',
          );
        await atA4Turn();
        const runs = await s.evaluate(() => window.kikaku.runs);
        await s.evaluate(() => {
          window.sameDocument = true; // a reload would lose it
          const list = document.getElementById('languages');
          list.value = 'de';
          list.dispatchEvent(new Event('change'));
        });
        await s.until((before) => window.kikaku.runs > before, runs, 'the run in German');
        await atA4Turn();
        const shots = recorderShots('a a a 1 <CR>', { keysRunOut: true, language: 'de' });
        await expectShot(s, shots, 4, 'in-place-de');
        assert.deepEqual(
          await s.evaluate(() => [
            window.sameDocument,
            `${location.search}${location.hash}`,
            document.querySelector('#back [lang="de"]')?.textContent,
            document.getElementById('caption-en').lang,
          ]),
          [true, '?lang=de#A4-turn', 'Zurück', 'de'],
        );
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('a run by mouse alone, the answer buttons among it, shows the recorder’s pixels', async () => {
      const s = await openEngine(engine);
      try {
        const reads = [
          () => s.click('#screen'),
          () => s.click('#screen'),
          () => s.click('#screen'),
          () => clickAnswer(s, '2 終了'),
          () => clickAnswer(s, '2 終了'),
        ];
        for (const [index, act] of reads.entries()) {
          await waitFor(s, 'waiting', { reads: index + 1 });
          await expectShot(s, MOUSE_SHOTS, index, 'mouse');
          await act();
          await answered(s, index + 1);
          if (index === 0) {
            // At the lesson's own pace the turning lasts long enough for a slow driver's
            // click and key to land inside it; then on at 8×.
            await s.click('#screen');
            await s.press('x');
            for (let i = 0; i < 3; i += 1) await s.click('#faster');
          }
        }
        await waitFor(s, 'ended');
        await expectShot(s, MOUSE_SHOTS, reads.length, 'mouse');
        await clickAnswer(s, 'もう一度');
        await waitFor(s, 'waiting', { reads: 1 });
        assert.deepEqual(s.foreign, []);
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('at a whole factor the canvas shows each picture pixel as a block, through the turning too', async () => {
      // A window whose picture is at 2× in each engine's window.
      const s = await openEngine(engine, { viewport: { width: 1400, height: 1150 } });
      try {
        await waitFor(s, 'waiting', { reads: 1 });
        const first = await s.evaluate(blocksDiffering);
        await s.press(' ');
        await waitFor(s, 'waiting', { reads: 2 });
        const second = await s.evaluate(blocksDiffering);
        assert.deepEqual([first, second], [{ factor: 2, differ: 0 }, { factor: 2, differ: 0 }]);
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('Ctrl+Left goes back a step and Ctrl+Right skips, with the recorder’s pixels', async () => {
      const s = await openEngine(engine);
      // The lesson waits at its `reads`-th read, showing the plain run's shot `index`.
      const atRead = async (reads, index) => {
        await waitFor(s, 'waiting', { reads });
        await expectShot(s, STEP_SHOTS, index, 'steps');
      };
      // A key answers read `reads`, and `keys` are pressed while the turning runs.
      const duringTurning = async (reads, keys) => {
        await s.press('a');
        await answered(s, reads);
        await s.press(keys);
      };
      try {
        await atRead(1, 0);
        // At a key wait, Skip is a key and then a skip: the turning ends at once.
        await s.press('Control+ArrowRight');
        await atRead(2, 1);
        // Back: the read before, as it began.
        await s.press('Control+ArrowLeft');
        await atRead(3, 0);
        // Back during the turning: the read that started it, to see it again.
        await duringTurning(3, 'Control+ArrowLeft');
        await atRead(4, 0);
        // Skip during the turning: the next read at once.
        await duringTurning(4, 'Control+ArrowRight');
        await atRead(5, 1);
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('a click on the timeline shows the recorder’s picture of that moment', async () => {
      const s = await openEngine(engine);
      try {
        await waitFor(s, 'waiting', { reads: 1 });
        const timeline = await s.evaluate(() => window.kikaku.timeline);
        const start = timeline.moment;
        // The click lands at the track's middle: a moment of the second or third sheet.
        await s.click('#timeline .track');
        await s.until(
          (from) =>
            window.kikaku.timeline.moment !== from &&
            ['paused', 'waiting'].includes(window.kikaku.state),
          start,
          'a moment of the timeline',
        );
        const { moment } = await s.evaluate(() => window.kikaku.timeline);
        assert.ok(Math.abs(moment - (timeline.count - 1) / 2) <= 2, `moment ${moment}`);
        const place = placeOf(timeline, moment);
        const shots = recorderShots(scriptTo(timeline, place), { keysRunOut: true });
        await expectShot(s, shots, shots.length - 1, 'timeline');
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('a reload without the network runs the lesson from the service worker’s cache', async () => {
      const s = await openEngine(engine);
      try {
        await s.until(
          () => navigator.serviceWorker?.controller != null,
          null,
          'the service worker',
        );
        const kept = await s.evaluate(() => caches.keys());
        assert.equal(kept.length, 1);
        assert.match(kept[0], /^kikaku-[0-9a-f]{16}$/);
        await s.offline();
        await s.reload();
        // 8× pace: sooner at the first read.
        for (let i = 0; i < 3; i += 1) await s.press('Control+F12');
        await waitFor(s, 'waiting', { reads: 1 });
        await s.press('a');
        await waitFor(s, 'waiting', { reads: 2 });
        assert.deepEqual(s.foreign, []);
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });

    test('in a frame the lesson takes the keyboard only when clicked, and Tab leaves it', async (t) => {
      const s = await openEngine(engine, { embedded: true });
      const limit = FRAME_LIMITS[engine] ?? {};
      try {
        await waitFor(s, 'waiting', { reads: 1 });
        const { waits } = await watched(s);
        if (limit.focusOnLoad) t.diagnostic(limit.focusOnLoad);
        else assert.equal(await s.evaluate(() => document.hasFocus()), false, 'no focus on load');
        const status = () => s.evaluate(() => document.getElementById('status').textContent);
        assert.match(await status(), /Click or tap to start/);
        await s.evaluateTop(() => document.getElementById('before').focus());
        await s.press('PageDown');
        await s.press('a');
        await twoFrames(s);
        assert.equal((await watched(s)).waits, waits, 'keys on the course page stay there');

        await s.click('#screen');
        await s.until(
          () => document.activeElement?.id === 'keyboard',
          null,
          'the text input’s focus',
        );
        assert.equal(await status(), '');
        assert.equal((await watched(s)).waits, waits, 'the click is no key');
        // Where the click could not move the focus into the frame, the course page does.
        if (limit.clickLeavesFocusOut)
          await s.evaluateTop(() => document.getElementById('lesson').focus());
        await s.press(' ');
        await waitFor(s, 'waiting', { reads: 2 });

        let left = false;
        for (let i = 0; i < 20 && !left; i += 1) {
          await s.press('Tab');
          left = (await s.evaluateTop(() => document.activeElement?.id)) === 'after';
        }
        assert.ok(left, 'Tab reached the course page’s button after the frame');

        expectNoErrors(await s.errors());
        // A request of the course page to another origin is refused, and seen.
        const fetched = await s.evaluateTop(() =>
          fetch('http://kikaku.invalid/').then(
            () => 'answered',
            () => 'refused',
          ),
        );
        assert.equal(fetched, 'refused');
        assert.deepEqual(s.foreign, ['http://kikaku.invalid/']);
      } finally {
        await s.close();
      }
    });
  });
}
