// Measures the page's drawing without a GPU (a benchmark, not a test): for windows from a
// phone's to a 4K screen's, how long the first sheet's turning takes at 1× (1.8 s of the
// lesson's time), how long the page spent drawing its frames, and the longest task the
// browser ran meanwhile (a long-task PerformanceObserver: every task over 50 ms).
//
//   node web/tests/measure_drawing.mjs     (after building the web and default presets)
import { devices } from 'playwright-core';

import { openPage, waitFor } from './harness.mjs';

const WINDOWS = [
  { what: 'iPhone 13', device: devices['iPhone 13'] },
  { what: 'Pixel 7 in landscape', device: devices['Pixel 7 landscape'] },
  { what: '1366 × 768', viewport: { width: 1366, height: 768 } },
  { what: '1400 × 1000', viewport: { width: 1400, height: 1000 } },
  { what: '1920 × 1080', viewport: { width: 1920, height: 1080 } },
  { what: '2560 × 1440', viewport: { width: 2560, height: 1440 } },
  { what: '3840 × 2160', viewport: { width: 3840, height: 2160 } },
];

for (const { what, device, viewport } of WINDOWS) {
  const { page, close } = await openPage(device ? { device } : { viewport });
  try {
    await waitFor(page, 'waiting', { reads: 1 });
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
      }).observe({ type: 'longtask' });
      window.drawBefore = window.kikaku.drawMs;
    });
    if (device?.hasTouch) await page.tap('#screen');
    else await page.click('#screen');
    await waitFor(page, 'waiting', { reads: 2 });
    const m = await page.evaluate(() => ({
      turning: window.kikaku.waitingAt - window.kikaku.runningAt,
      drawing: window.kikaku.drawMs - window.drawBefore,
      longTasks: window.longTasks,
      canvas: [document.getElementById('screen').width, document.getElementById('screen').height],
    }));
    const longest = m.longTasks.length ? Math.max(...m.longTasks).toFixed(0) : 'none';
    console.log(
      `${what.padEnd(22)} canvas ${m.canvas.join(' × ').padEnd(12)} turning ${(m.turning / 1000).toFixed(2)} s, drawing ${m.drawing.toFixed(0)} ms, tasks over 50 ms: ${m.longTasks.length} (longest ${longest})`,
    );
  } finally {
    await close();
  }
}
