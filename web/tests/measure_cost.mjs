// Measures what the page costs the browser (a benchmark, not a test), each figure beside a
// floor page measured in the same run (web/tests/floors/), in a fresh Chromium window pinned
// to the CPUs of KIKAKU_BENCH_CPUS (default: the last one):
//   - at a key wait, nothing moving: the renderer's and the GPU process's share of a core and
//     their wake-ups a second, against a still canvas of the same size and picture;
//   - during the first sheet's turning, at 2× and at a fractional factor: the same, against
//     a canvas of the same size whose small rectangle changes ten times a second;
//   - the first picture: milliseconds from navigation start on a first visit, on a repeated
//     one (the service worker's cache) and for the one file opened from disk, against a
//     page with one canvas filled by an inline script; and where the page's time goes
//     (its Performance timeline's marks, at the first visit).
//
//   node web/tests/measure_cost.mjs [RUNS]     (after building the web and default presets)
//
// The processes' time and wake-ups are their threads' (/proc/PID/task/*/schedstat: time on
// a CPU, and the times they were put on one); every figure is the median of RUNS (5).
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

import { oneFile } from '../make_channels.mjs';
import { serve } from '../serve.mjs';
import { CHROMIUM_ARGS, SITE_DIR, chromiumOnPath, xDisplay } from './harness.mjs';

const RUNS = Number(process.argv[2] ?? 5);
// A window on an X display (Xvfb's, unless DISPLAY names one), as a visitor's is; with
// KIKAKU_BENCH_HEADLESS=1, headless.
const HEADLESS = process.env.KIKAKU_BENCH_HEADLESS === '1';
// KIKAKU_BENCH_BEFORE: a site built before a change, measured beside the page in each run;
// several, comma-separated, are measured in turn (labelled "before 1", "before 2", ...).
const BEFORE = (process.env.KIKAKU_BENCH_BEFORE ?? '').split(',').filter((dir) => dir !== '');
// KIKAKU_BENCH_THREADS=1: each figure's busiest threads too.
const THREADS = process.env.KIKAKU_BENCH_THREADS === '1';
// KIKAKU_BENCH_TICKING_CELL=WxH: the ticking floor's rectangle, in picture pixels (8x16).
const TICKING_CELL = process.env.KIKAKU_BENCH_TICKING_CELL ?? '';
const CPUS = process.env.KIKAKU_BENCH_CPUS ?? String(availableParallelism() - 1);
const FLOORS = join(dirname(fileURLToPath(import.meta.url)), 'floors');
const WAIT_MS = 10000; // how long a key wait and the still floor are measured
const SETTLE_MS = 1500; // after the page reaches what is measured
const TICKING_MS = 5000;
const TURNING_MS = 1500; // of the turning's 1.8 s at 1×, from the key that starts it
// A window that shows the picture at 2×, and one that shows it at a fractional factor.
const WHOLE = { width: 1400, height: 1024 };
const FRACTIONAL = { width: 1150, height: 900 };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// --- the browser's processes ---------------------------------------------------------------

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return null;
  }
}

// The processes under `root` (itself too): { pid, kind } with kind renderer, gpu or other.
function processesOf(root) {
  const all = readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number);
  const under = new Set([root]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const pid of all) {
      if (!under.has(pid) && under.has(parentOf(pid))) {
        under.add(pid);
        grown = true;
      }
    }
  }
  return [...under].map((pid) => {
    let line = '';
    try {
      line = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      // gone meanwhile
    }
    const type = line.match(/--type=([a-z-]+)/)?.[1];
    const kind = type === 'renderer' ? 'renderer' : type === 'gpu-process' ? 'gpu' : 'other';
    return { pid, kind };
  });
}

// Every thread's time on a CPU (ns) and the times it was put on one, by thread id.
function threadTimes(pid) {
  const times = new Map();
  let tasks = [];
  try {
    tasks = readdirSync(`/proc/${pid}/task`);
  } catch {
    return times;
  }
  for (const tid of tasks) {
    try {
      const [run, , slices] = readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8')
        .trim()
        .split(' ')
        .map(Number);
      const name = readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim();
      times.set(tid, { run, slices, name });
    } catch {
      // ended meanwhile
    }
  }
  return times;
}

// A meter of the renderer's and the GPU process's time under `root`, from now on: stop()
// resolves to { renderer, gpu }, each { cpu: % of a core, wakeups: a second }.
function meter(root) {
  const snapshot = () =>
    processesOf(root)
      .filter(({ kind }) => kind !== 'other')
      .map(({ pid, kind }) => ({ pid, kind, times: threadTimes(pid) }));
  const before = snapshot();
  const start = process.hrtime.bigint();
  return () => {
    const after = snapshot();
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const result = { renderer: { cpu: 0, wakeups: 0 }, gpu: { cpu: 0, wakeups: 0 }, threads: {} };
    for (const { pid, kind, times } of after) {
      const earlier = before.find((p) => p.pid === pid)?.times ?? new Map();
      for (const [tid, { run, slices, name }] of times) {
        const was = earlier.get(tid) ?? { run: 0, slices: 0 };
        const [cpu, wakeups] = [(run - was.run) / 1e7 / seconds, (slices - was.slices) / seconds];
        result[kind].cpu += cpu;
        result[kind].wakeups += wakeups;
        const thread = (result.threads[`${kind} ${name}`] ??= { cpu: 0, wakeups: 0 });
        thread.cpu += cpu;
        thread.wakeups += wakeups;
      }
    }
    return result;
  };
}

// The browser's own process: the one on the profile `profile` that is no child of its kind.
function browserProcess(profile) {
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let line = '';
    try {
      line = readFileSync(`/proc/${name}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    if (line.includes(`--user-data-dir=${profile}`) && !line.includes('--type=')) return Number(name);
  }
  throw new Error(`no browser runs on ${profile}`);
}

// Headless Chromium on a fresh profile, on the CPUs to measure on; the processes it starts
// later inherit them.
async function launch(viewport) {
  const profile = mkdtempSync(join(tmpdir(), 'kikaku-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: HEADLESS,
    args: CHROMIUM_ARGS,
    env: HEADLESS ? process.env : { ...process.env, DISPLAY: await xDisplay() },
    viewport,
    deviceScaleFactor: 1,
  });
  const root = browserProcess(profile);
  for (const { pid } of processesOf(root)) {
    execFileSync('taskset', ['-a', '-c', '-p', CPUS, String(pid)], { stdio: 'ignore' });
  }
  const page = context.pages()[0] ?? (await context.newPage());
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser: { close }, page, root };
}

// --- the cases -----------------------------------------------------------------------------

async function servedSite(dir, label) {
  const { server, url } = await serve(dir, 0);
  return { url, label, dir, close: () => server.close() };
}

// The floors, with the lesson's picture as the page showed it (a PNG data address).
async function servedFloors(pictureUrl) {
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-floors-'));
  cpSync(FLOORS, dir, { recursive: true });
  if (pictureUrl) writeFileSync(join(dir, 'picture.png'), Buffer.from(pictureUrl.split(',')[1], 'base64'));
  const { server, url } = await serve(dir, 0);
  return {
    url,
    close: () => {
      server.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

const canvasOf = (page) =>
  page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { width: canvas.width, height: canvas.height, picture: canvas.toDataURL() };
  });

// The page at its first key wait for WAIT_MS, and the turning that the next key starts.
async function lessonRun(site, viewport, measureWait) {
  const { browser, page, root } = await launch(viewport);
  try {
    await page.goto(site.url);
    await page.waitForFunction(() => window.kikaku?.reads === 1 && window.kikaku.state === 'waiting', null, { polling: 250 });
    await sleep(SETTLE_MS);
    let wait = null;
    if (measureWait) {
      const stop = meter(root);
      await sleep(WAIT_MS);
      wait = stop();
    }
    const canvas = await canvasOf(page);
    const stop = meter(root);
    await page.keyboard.press('a');
    await sleep(TURNING_MS);
    const turning = stop();
    // Polled seldom: a poll at every animation frame would cost the renderer more than the
    // page does.
    await page.waitForFunction(() => window.kikaku.reads >= 2, null, { polling: 250 });
    const { state } = await page.evaluate(() => window.kikaku);
    if (state !== 'waiting') throw new Error(`the turning ended ${state}, not waiting`);
    return { wait, turning, canvas };
  } finally {
    await browser.close();
  }
}

async function floorRun(floors, name, viewport, canvas, ms) {
  const { browser, page, root } = await launch(viewport);
  try {
    const cell = name === 'ticking' && TICKING_CELL ? `&cell=${TICKING_CELL}` : '';
    await page.goto(`${floors.url}${name}.html?w=${canvas.width}&h=${canvas.height}${cell}`);
    await page.waitForFunction(() => window.floorReady === true);
    await sleep(SETTLE_MS);
    const stop = meter(root);
    await sleep(ms);
    return stop();
  } finally {
    await browser.close();
  }
}

const both = ({ renderer, gpu }) => renderer.cpu + gpu.cpu;
const summary = (runs) => ({
  renderer: median(runs.map((r) => r.renderer.cpu)),
  gpu: median(runs.map((r) => r.gpu.cpu)),
  both: median(runs.map(both)),
  wakeups: median(runs.map((r) => r.renderer.wakeups + r.gpu.wakeups)),
});
const cost = (s) =>
  `renderer ${s.renderer.toFixed(2)} % + GPU process ${s.gpu.toFixed(2)} % = ${s.both.toFixed(2)} % of a core, ${s.wakeups.toFixed(0)} wake-ups a second`;

// The busiest threads of `runs` (median of each over the runs), as `name: % of a core, wake-ups a second`.
function busiestThreads(runs) {
  const names = new Set(runs.flatMap((r) => Object.keys(r.threads)));
  const of = (name, key) => median(runs.map((r) => r.threads[name]?.[key] ?? 0));
  return [...names]
    .map((name) => ({ name, cpu: of(name, 'cpu'), wakeups: of(name, 'wakeups') }))
    .filter(({ cpu, wakeups }) => cpu >= 0.05 || wakeups >= 5)
    .sort((a, b) => b.cpu - a.cpu)
    .map(({ name, cpu, wakeups }) => `${name}: ${cpu.toFixed(2)} %, ${wakeups.toFixed(0)}/s`);
}

// The page (and the site before a change, `before`, when given) at a key wait and through the
// turning, each run beside the floors measured right after it.
async function idleAndTurning(sites, viewport, what, measureWait) {
  const page = sites.map(() => ({ wait: [], turning: [] }));
  const floor = { still: [], ticking: [] };
  let size = null;
  for (let i = 0; i < RUNS; i += 1) {
    for (const [at, site] of sites.entries()) {
      const run = await lessonRun(site, viewport, measureWait);
      size = run.canvas;
      if (measureWait) page[at].wait.push(run.wait);
      page[at].turning.push(run.turning);
    }
    const floors = await servedFloors(size.picture);
    try {
      if (measureWait) floor.still.push(await floorRun(floors, 'still', viewport, size, WAIT_MS));
      floor.ticking.push(await floorRun(floors, 'ticking', viewport, size, TICKING_MS));
    } finally {
      floors.close();
    }
  }
  const factor = (size.width / 640).toFixed(3).replace(/\.?0+$/, '');
  console.log(`${what}: canvas ${size.width} × ${size.height} (${factor}×), medians of ${RUNS}`);
  const rows = [];
  if (measureWait) {
    rows.push(['still canvas', floor.still, null]);
    for (const [at, site] of sites.entries()) rows.push([`key wait${site.label}`, page[at].wait, floor.still]);
  }
  rows.push(['ticking canvas', floor.ticking, null]);
  for (const [at, site] of sites.entries()) rows.push([`turning${site.label}`, page[at].turning, floor.ticking]);
  for (const [name, runs, floorRuns] of rows) {
    const p = summary(runs);
    const ratio = floorRuns ? `: ${(p.both / summary(floorRuns).both).toFixed(2)} × the floor` : '';
    console.log(`  ${name.padEnd(16)} ${cost(p)}${ratio}`);
    if (THREADS) for (const line of busiestThreads(runs)) console.log(`      ${line}`);
  }
}

// --- the first picture -----------------------------------------------------------------------

// When the lesson's first picture was on the screen (firstFrameAt: the poster's where one
// shows) and when the program's own first frame was drawn (programFrameAt; a build without
// a poster has only the first), ms from navigation start.
const firstFrameAt = (page) =>
  page
    .waitForFunction(
      () => (window.kikaku?.firstFrameAt ?? null) !== null && window.kikaku.programFrameAt !== null,
      null,
      { timeout: 60000, polling: 100 },
    )
    .then(() =>
      page.evaluate(() => ({
        first: window.kikaku.firstFrameAt,
        program: window.kikaku.programFrameAt ?? window.kikaku.firstFrameAt,
      })),
    );

// The page's marks and measures up to its first picture, at a first visit.
const timeline = (page) =>
  page.evaluate(() =>
    performance
      .getEntriesByType('mark')
      .concat(performance.getEntriesByType('measure'))
      .map(({ name, startTime, duration }) => ({ name, startTime, duration })),
  );

async function visits(url, worker) {
  const { browser, page } = await launch(WHOLE);
  try {
    await page.goto(url);
    const first = await firstFrameAt(page);
    const marks = await timeline(page);
    if (worker) await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    return { first, repeated: await firstFrameAt(page), marks };
  } finally {
    await browser.close();
  }
}

async function fromDisk(path) {
  const { browser, page } = await launch(WHOLE);
  try {
    await page.goto(pathToFileURL(path).href);
    return await firstFrameAt(page);
  } finally {
    await browser.close();
  }
}

// The first pictures of each of `sites` (the page, and the build before it where given) and
// of the floor, each run measuring them all in turn.
async function firstPictures(sites) {
  const floors = await servedFloors(null);
  const disk = mkdtempSync(join(tmpdir(), 'kikaku-disk-'));
  const files = [];
  for (const [i, site] of sites.entries()) {
    files.push(join(disk, `kikaku-${i}.html`));
    writeFileSync(files[i], await oneFile(site.dir));
  }
  cpSync(join(FLOORS, 'first.html'), join(disk, 'first.html'));
  const pages = sites.map(() => ({ first: [], repeated: [], disk: [], marks: [] }));
  const floor = { first: [], repeated: [], disk: [] };
  try {
    for (let run = 0; run < RUNS; run += 1) {
      for (const [i, site] of sites.entries()) {
        const visited = await visits(site.url, true);
        pages[i].first.push(visited.first);
        pages[i].repeated.push(visited.repeated);
        pages[i].marks = visited.marks;
        pages[i].disk.push(await fromDisk(files[i]));
      }
      const visited = await visits(`${floors.url}first.html`, false);
      floor.first.push(visited.first.first);
      floor.repeated.push(visited.repeated.first);
      floor.disk.push((await fromDisk(join(disk, 'first.html'))).first);
    }
  } finally {
    floors.close();
    rmSync(disk, { recursive: true, force: true });
  }
  console.log(`first picture, ms from navigation start, medians of ${RUNS}:`);
  for (const [what, key] of [['a first visit', 'first'], ['a repeated one', 'repeated'], ['one file, disk', 'disk']]) {
    const f = median(floor[key]);
    console.log(`  ${what}: the floor ${f.toFixed(0)} (${floor[key].map((t) => t.toFixed(0)).join(', ')})`);
    for (const [i, site] of sites.entries()) {
      const first = median(pages[i][key].map((t) => t.first));
      const program = median(pages[i][key].map((t) => t.program));
      const all = pages[i][key].map((t) => t.first.toFixed(0)).join(', ');
      console.log(
        `    the page${site.label}: first picture ${first.toFixed(0)} (${all}), ${(first / f).toFixed(2)} × the floor; ` +
          `the program's first frame ${program.toFixed(0)}, ${(program / f).toFixed(2)} ×`,
      );
    }
  }
  for (const [i, site] of sites.entries()) {
    console.log(`  where the time of the last first visit went, the page${site.label}:`);
    for (const { name, startTime, duration } of pages[i].marks.sort((a, b) => a.startTime - b.startTime)) {
      const span = duration ? `, ${duration.toFixed(0)} ms` : '';
      console.log(`    ${startTime.toFixed(0).padStart(5)} ms ${name}${span}`);
    }
  }
}

const site = await servedSite(SITE_DIR, '');
const label = (i) => (BEFORE.length === 1 ? ' (before)' : ` (before ${i + 1})`);
const sites = [site, ...(await Promise.all(BEFORE.map((dir, i) => servedSite(dir, label(i)))))];
try {
  const only = process.env.KIKAKU_BENCH_ONLY ?? 'wait,fractional,first';
  if (only.includes('wait')) await idleAndTurning(sites, WHOLE, 'a whole factor', true);
  else if (only.includes('turning')) await idleAndTurning(sites, WHOLE, 'a whole factor', false);
  if (only.includes('fractional')) await idleAndTurning(sites, FRACTIONAL, 'a fractional factor', false);
  if (only.includes('first')) await firstPictures(sites);
} finally {
  for (const served of sites) served.close();
}
