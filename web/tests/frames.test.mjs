// A frame back and on, in Chromium, Firefox and WebKit: Shift+Left and Shift+Right pause the
// turning and show the frames kikaku-record shoots for the same keys, from the picture and from
// a focused control, and so do the bar's buttons; the status and the tab's title name the step
// and the frame; at a key wait a frame on does nothing.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  ENGINES,
  enginePixels,
  expectNoErrors,
  openEngine,
  pixelDifference,
  recorderShots,
  sessionWaitFor as waitFor,
} from './harness.mjs';

// Where the page says the lesson is paused: its frame, the status and the title.
const where = (s) =>
  s.evaluate(() => ({
    ...window.kikaku.frame,
    state: window.kikaku.state,
    reads: window.kikaku.reads,
    status: document.getElementById('status').textContent,
    title: document.title,
  }));

// Does `act` and waits until the page shows a frame other than `from`.
async function step(s, act, from) {
  await act();
  await s.until(
    (n) => window.kikaku.frame.frame !== n && window.kikaku.frame.frame > 0,
    from,
    `a frame other than ${from}`,
  );
  return where(s);
}

async function expectShot(s, shot, name) {
  const difference = pixelDifference(await enginePixels(s), shot, `${s.engine}-${name}`);
  assert.equal(difference, null, `${s.engine}, ${name}: ${difference}`);
}

// Two animation frames: time for a key, had it done anything, to show it.
const twoFrames = (s) =>
  s.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

for (const engine of ENGINES) {
  describe(engine, () => {
    test('frame steps in the turning show the recorder’s frames and name them', async () => {
      const s = await openEngine(engine);
      try {
        await waitFor(s, 'waiting', { reads: 1 });
        // At a key wait a frame on does nothing.
        const before = await enginePixels(s);
        await s.press('Shift+ArrowRight');
        await twoFrames(s);
        const still = await where(s);
        assert.deepEqual([still.state, still.reads, still.frame], ['waiting', 1, 0]);
        assert.equal(pixelDifference(await enginePixels(s), before, `${engine}-key-wait`), null);
        await s.press('a');
        await s.until(() => window.kikaku.state === 'running', null, 'the turning');
        let at = await step(s, () => s.press('Shift+ArrowRight'), 0);
        // Far enough into the turning for two frames back.
        const forward = [];
        while (at.frame < 3) {
          at = await step(s, () => s.press('Shift+ArrowRight'), at.frame);
          forward.push('<S-Right>');
        }
        const first = at.frame;
        assert.ok(at.frames >= first, `${first} of ${at.frames}`);
        assert.equal(at.state, 'paused');
        const place = `${at.place.split(' · ').slice(0, -1).join(' · ')}`;
        assert.match(at.place, new RegExp(` · ${first} / ${at.frames}$`));
        assert.ok(place.length > 0, `the step named in ${at.place}`);
        assert.ok(at.status.startsWith(at.place), `the status: ${at.status}`);
        assert.equal(at.title, `規格の紙 — ${at.place} — 一時停止`);

        // Back twice by the key, the second from a focused control; on once by the button.
        const seen = [];
        seen.push(await step(s, () => s.press('Shift+ArrowLeft'), at.frame));
        const chapter = () => s.evaluate(() => document.getElementById('chapters').value);
        await s.evaluate(() => document.getElementById('chapters').focus());
        const chosen = await chapter();
        seen.push(await step(s, () => s.press('Shift+ArrowLeft'), seen[0].frame));
        assert.equal(await chapter(), chosen, 'the list took no arrow');
        seen.push(await step(s, () => s.click('#frame-forward'), seen[1].frame));
        assert.deepEqual(
          seen.map((p) => p.frame),
          [first - 1, first - 2, first - 1],
        );
        assert.equal(seen[2].place, `${place} · ${first - 1} / ${at.frames}`);

        // The recorder's shots of the same steps: its first frame key lands on frame 1.
        const script = ['a [<S-Right>]', ...Array(first - 1).fill('<S-Right>')];
        const shots = recorderShots([...script, '<S-Left>', '<S-Left>', '<S-Right>'].join(' '), {
          keysRunOut: true,
        });
        await expectShot(s, shots.at(-1), 'stepped');
        // The button back, too, then Pause goes on to the next read.
        const back = await step(s, () => s.click('#frame-back'), seen[2].frame);
        assert.equal(back.frame, first - 2);
        await expectShot(s, shots.at(-2), 'button-back');
        await s.press('Pause');
        await waitFor(s, 'waiting', { reads: 2 });
        const after = await where(s);
        assert.deepEqual([after.frame, after.place, after.title], [0, '', '規格の紙']);
        expectNoErrors(await s.errors());
      } finally {
        await s.close();
      }
    });
  });
}
