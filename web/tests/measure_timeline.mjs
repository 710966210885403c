// Measures a drag on the page's timeline (a benchmark, not a test), in Chromium: how often the
// picture follows the pointer (the moments the program shows a second while the pointer moves
// at 60 Hz across the whole track and back), the browser's long tasks (over 50 ms) meanwhile,
// and the longest time the program held the browser's thread between two yields; at the first
// lesson, and again after the lesson started again RESTARTS times (every wait skipped with
// Ctrl+Right, every menu answered "1"), and the time of one step on by the arrow key.
//
//   node web/tests/measure_timeline.mjs [RESTARTS]   (after building the web and default presets)
import { openPage, waitFor } from './harness.mjs';

const RESTARTS = Number(process.argv[2] ?? 200);
const DRAG_MS = 3000;
const POINTER_HZ = 60;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the page: starts the lesson again `lessons` times, by keys typed as events, and resolves
// once it is back at its first read.
function restart(lessons) {
  // A menu's digit is read by its key's place (screen/web/web_keys.h).
  const codes = { 1: 'Digit1', Enter: 'Enter', ArrowRight: 'ArrowRight' };
  const press = (key, ctrlKey = false) =>
    document.dispatchEvent(
      new KeyboardEvent('keydown', { key, code: codes[key], ctrlKey, bubbles: true }),
    );
  const readAfter = (reads) =>
    new Promise((done) => {
      const check = () =>
        window.kikaku.reads > reads && window.kikaku.state === 'waiting'
          ? done()
          : setTimeout(check, 0);
      check();
    });
  const running = () =>
    new Promise((done) => {
      const check = () => (window.kikaku.state === 'running' ? done() : setTimeout(check, 0));
      check();
    });
  return (async () => {
    let restarts = 0;
    while (restarts < lessons) {
      const reads = window.kikaku.reads;
      const { step } = window.kikaku;
      if (step.endsWith('menu') || step === 'final') {
        press('1');
        press('Enter');
        if (step === 'final') restarts += 1;
        // The pictures after a menu (the next sheet's, the lesson's first) skipped too.
        await running();
        press('ArrowRight', true);
      } else {
        press('ArrowRight', true);
      }
      await readAfter(reads);
    }
    return window.kikaku.step;
  })();
}

async function drag(page) {
  await page.evaluate(() => {
    window.kikakuLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.kikakuLongTasks.push(entry.duration);
    }).observe({ type: 'longtask' });
    window.kikakuMoments = 0;
    window.kikaku.longestBusyMs = 0;
    const shown = window.kikaku.timeline;
    let last = shown.moment;
    const watch = () => {
      if (window.kikaku.timeline.moment !== last) window.kikakuMoments += 1;
      last = window.kikaku.timeline.moment;
      window.kikakuWatching = requestAnimationFrame(watch);
    };
    watch();
  });
  const box = await page.locator('#timeline .track').boundingBox();
  const y = box.y + box.height / 2;
  await page.mouse.move(box.x, y);
  await page.mouse.down();
  const moves = (DRAG_MS / 1000) * POINTER_HZ;
  const start = performance.now();
  for (let i = 1; i <= moves; i += 1) {
    // Across the track and back.
    const share = i <= moves / 2 ? (2 * i) / moves : 2 - (2 * i) / moves;
    await page.mouse.move(box.x + share * box.width, y);
    const due = start + (i * 1000) / POINTER_HZ;
    const wait = due - performance.now();
    if (wait > 0) await new Promise((done) => setTimeout(done, wait));
  }
  const seconds = (performance.now() - start) / 1000;
  await page.mouse.up();
  return page.evaluate((s) => {
    cancelAnimationFrame(window.kikakuWatching);
    return {
      perSecond: window.kikakuMoments / s,
      longTasks: window.kikakuLongTasks.length,
      longestTaskMs: Math.max(0, ...window.kikakuLongTasks),
      longestBusyMs: window.kikaku.longestBusyMs,
    };
  }, seconds);
}

// An arrow key on the focused timeline: the longest time the program then held the browser's
// thread (the replay to the frame and its picture), and the time until the page had the
// moment (which includes the page's own polling, a timer's 4 ms at worst).
async function arrowStep(page) {
  await page.focus('#timeline');
  const times = [];
  const holds = [];
  for (let i = 0; i < 9; i += 1) {
    const [time, hold] = await page.evaluate(
        () =>
          new Promise((done) => {
            const from = window.kikaku.timeline.moment;
            const key = from > 0 ? 'ArrowLeft' : 'ArrowRight';
            window.kikaku.longestBusyMs = 0;
            const start = performance.now();
            const check = () =>
              window.kikaku.timeline.moment !== from
                ? done([performance.now() - start, window.kikaku.longestBusyMs])
                : setTimeout(check, 0);
            document
              .getElementById('timeline')
              .dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
            check();
          }),
    );
    times.push(time);
    holds.push(hold);
  }
  return { time: median(times), hold: median(holds) };
}

function report(what, result, step) {
  console.log(
    `${what}: ${result.perSecond.toFixed(1)} moments shown a second while dragging, ` +
      `${result.longTasks} long tasks (longest ${result.longestTaskMs.toFixed(0)} ms), ` +
      `the program held the thread ${result.longestBusyMs.toFixed(1)} ms at the longest; ` +
      `an arrow key's frame: the program held the thread ${step.hold.toFixed(1)} ms, ` +
      `the page had it after ${step.time.toFixed(1)} ms (medians of 9)`,
  );
}

const { page, close } = await openPage({ viewport: { width: 1280, height: 800 } });
try {
  await waitFor(page, 'waiting', { reads: 1 });
  report('the first lesson', await drag(page), await arrowStep(page));
  // Back to the first read (Home is the first frame before it), then the lesson started
  // again and again.
  await page.keyboard.press('Home');
  await page.keyboard.press('PageDown');
  await waitFor(page, 'waiting');
  await page.evaluate(() => document.getElementById('keyboard').focus());
  const started = performance.now();
  const step = await page.evaluate(restart, RESTARTS);
  const seconds = ((performance.now() - started) / 1000).toFixed(1);
  console.log(`(${RESTARTS} restarts in ${seconds} s, at ${step})`);
  report(`after ${RESTARTS} restarts`, await drag(page), await arrowStep(page));
} finally {
  await close();
}
