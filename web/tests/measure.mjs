// Measures the built page (a benchmark, not a test): its size, the time from navigation
// start to the first frame on the canvas on a first load and on a repeated one (from the
// service worker's cache), the pace of the lesson's pauses in the browser, and the share of
// the browser's thread the program holds, from the page's own timestamps.
//
//   node web/tests/measure.mjs [LOADS]     (after building the web and default presets)
//
// With --slow it measures instead visits on a slow link (400 ms round trip, 400 kbit/s each
// way), once by Chromium's own network emulation and once through a slow link in front of
// the server: the bytes sent and the time to the first frame on a first visit and on a
// repeated one, for the site in SITE (default: the built one) served by the serve() of
// SERVE (default: web/serve.mjs).
//
//   node web/tests/measure.mjs --slow [LOADS [SITE [SERVE]]]
//
// A pause is 100001 event services, 0.1 s at 1×. The number of pauses between two reads
// comes from kikaku-record's trace of the same keys.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { RECORD, SITE_DIR, openPage, waitFor } from './harness.mjs';
import { launchChromium, slowLink } from './hosts.mjs';

const SLOW = process.argv[2] === '--slow';
const [loadsArgument, siteArgument, serveArgument] = process.argv.slice(SLOW ? 3 : 2);
const LOADS = Number(loadsArgument ?? (SLOW ? 3 : 5));
// A school's slow link: 400 ms from request to response, 400 kbit/s (50,000 bytes/s).
const SLOW_LINK = {
  offline: false,
  latency: 400,
  downloadThroughput: 50000,
  uploadThroughput: 50000,
};
const SERVICES_PER_PAUSE = 100001;
const KEYS = ['a', 'b', 'c']; // the first sheet's turning, sliding and enlarging

function sizes() {
  let total = 0;
  let totalGzipped = 0;
  for (const file of readdirSync(SITE_DIR).sort()) {
    if (file.endsWith('.gz') || file.endsWith('.br')) continue;
    const bytes = readFileSync(join(SITE_DIR, file));
    const gzipped = gzipSync(bytes, { level: 9 }).length;
    total += bytes.length;
    totalGzipped += gzipped;
    console.log(
      `${file.padEnd(22)} ${String(bytes.length).padStart(7)} bytes, ${String(gzipped).padStart(7)} gzipped`,
    );
  }
  console.log(`${'the whole page'.padEnd(22)} ${String(total).padStart(7)} bytes, ${String(totalGzipped).padStart(7)} gzipped`);
}

// The event services the lesson counts after each read of `keys`, from the recorder's trace.
function servicesAfterReads(keys) {
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-trace-'));
  try {
    const trace = join(dir, 'trace');
    try {
      execFileSync(RECORD, ['--keys', keys.join(' '), '--trace', trace], { stdio: 'ignore' });
    } catch {
      // The keys run out at the next read: status 3, the trace is complete up to there.
    }
    const counts = [];
    let count = null;
    for (const line of readFileSync(trace, 'utf8').split('\n')) {
      if (line.startsWith('check_events ') && count !== null) count += Number(line.split(' ')[1]);
      if (/^input(_line)? /.test(line)) {
        if (count !== null) counts.push(count);
        count = 0;
      }
    }
    return counts;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const firstFrameAt = async (page) => {
  await page.waitForFunction(() => (window.kikaku?.firstFrameAt ?? null) !== null, null, {
    timeout: 120000,
  });
  return page.evaluate(() => window.kikaku.firstFrameAt);
};

// A fresh profile's first load, then a reload once the service worker controls the page.
async function firstFrames() {
  const fresh = [];
  const cached = [];
  for (let i = 0; i < LOADS; i += 1) {
    const { page, close } = await openPage();
    fresh.push(await firstFrameAt(page));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    cached.push(await firstFrameAt(page));
    await close();
  }
  for (const [what, times] of [
    ['a first load', fresh],
    ['a repeated load (cached)', cached],
  ]) {
    console.log(
      `first frame, ${what}: ${median(times).toFixed(0)} ms after navigation start (median of ${LOADS}; ${times.map((t) => t.toFixed(0)).join(', ')})`,
    );
  }
}

async function pace(faster) {
  const services = servicesAfterReads(KEYS);
  const { page, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku.state !== 'loading');
    for (let i = 0; i < faster; i += 1) await page.keyboard.press('Control+F12');
    const factor = 2 ** faster;
    for (const [index, key] of KEYS.entries()) {
      await waitFor(page, 'waiting', { reads: index + 1 });
      await page.keyboard.type(key);
      await waitFor(page, 'waiting', { reads: index + 2 });
      const { runningAt, waitingAt } = await page.evaluate(() => window.kikaku);
      const pauses = services[index] / SERVICES_PER_PAUSE;
      const each = (waitingAt - runningAt) / pauses;
      console.log(
        `pace at ${factor}×: ${pauses} pauses in ${(waitingAt - runningAt).toFixed(0)} ms, ${each.toFixed(2)} ms a pause (${(100 / factor).toFixed(2)} ms wanted)`,
      );
    }
    const { busyMs, longestBusyMs, drawMs, waitingAt } = await page.evaluate(() => window.kikaku);
    console.log(
      `busy at ${factor}×: the program kept the browser's thread ${((100 * busyMs) / waitingAt).toFixed(1)} % of the time since navigation start, ${longestBusyMs.toFixed(1)} ms at the longest; drawing its frames took the page ${((100 * drawMs) / waitingAt).toFixed(1)} %`,
    );
  } finally {
    await close();
  }
}

// One visitor on the slow link: a first visit (until the worker controls the page), then a
// repeated one. The link is Chromium's network emulation of the page (`devtools`; it leaves
// the service worker's own requests unthrottled) or one in front of the server (`link`;
// everything crosses it). Resolves to the bytes the server sent and the times to the first
// frame.
async function slowVisits(dir, serve, how) {
  const { server, url: served } = await serve(dir, 0);
  const sockets = new Set();
  server.on('connection', (socket) => sockets.add(socket));
  const link = how === 'link' ? await slowLink(server.address().port) : null;
  const sent = link ? link.sent : () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
  const url = link ? link.url : served;
  const browser = await launchChromium();
  try {
    const page = await browser.context.newPage();
    if (how === 'devtools') {
      const devtools = await browser.context.newCDPSession(page);
      await devtools.send('Network.enable');
      await devtools.send('Network.emulateNetworkConditions', SLOW_LINK);
    }
    await page.goto(url, { waitUntil: 'commit' });
    const first = await firstFrameAt(page);
    const firstBytes = sent();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
      timeout: 120000,
      polling: 100,
    });
    const installedAt = await page.evaluate(() => performance.now());
    const installedBytes = sent();
    await page.goto(url, { waitUntil: 'commit' });
    const repeated = await firstFrameAt(page);
    await page.waitForTimeout(1000);
    const repeatedBytes = sent() - installedBytes;
    return { first, firstBytes, installedAt, installedBytes, repeated, repeatedBytes };
  } finally {
    await browser.close();
    await link?.close();
    server.close();
  }
}

async function slow() {
  const dir = resolve(siteArgument ?? SITE_DIR);
  const module = serveArgument ? pathToFileURL(resolve(serveArgument)).href : '../serve.mjs';
  const { serve } = await import(module);
  const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
  const s = (ms) => `${(ms / 1000).toFixed(1)} s`;
  for (const how of ['devtools', 'link']) {
    const runs = [];
    for (let i = 0; i < LOADS; i += 1) runs.push(await slowVisits(dir, serve, how));
    const all = (key, show) => runs.map((run) => show(run[key])).join(', ');
    const mid = (key) => s(median(runs.map((run) => run[key])));
    console.log(`${dir}, 400 ms and 400 kbit/s (${how}), ${LOADS} visitors:`);
    console.log(`  first visit, first frame: ${mid('first')} (${all('first', s)}), ${all('firstBytes', kb)} sent by then`);
    console.log(`  first visit, under the worker: at ${all('installedAt', s)}, ${all('installedBytes', kb)} sent in all`);
    console.log(`  repeated visit, first frame: ${mid('repeated')} (${all('repeated', s)}), ${all('repeatedBytes', kb)} sent`);
  }
}

if (SLOW) {
  await slow();
} else {
  sizes();
  await firstFrames();
  await pace(0);
  await pace(3);
}
