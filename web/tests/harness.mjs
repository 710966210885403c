// What the browser tests share: the built page served on 127.0.0.1, headless Chromium (the
// one on PATH, through playwright-core) with every request off the page's origin refused and
// recorded, the canvas's pixels, and kikaku-record's shots of the same key script.
//
// KIKAKU_SITE (default build/web/site) is the built page; KIKAKU_RECORD (default
// build/default/app/kikaku-record) is the recorder. KIKAKU_TEST_OUTPUT, when set, is where
// a mismatching canvas is written as NNNN-ACTUAL.png.
import { execFileSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import { decodePng, encodePng } from './png.mjs';

const SOURCE_DIR = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE_DIR = process.env.KIKAKU_SITE ?? join(SOURCE_DIR, 'build/web/site');
export const RECORD =
  process.env.KIKAKU_RECORD ?? join(SOURCE_DIR, 'build/default/app/kikaku-record');
export const WIDTH = 640;
export const HEIGHT = 400;

const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

function chromiumOnPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium is not on PATH (apt-get install chromium)');
  }
}

// A course page on another origin that shows the lesson in a frame, between two controls of
// its own.
function coursePage(url) {
  return `<!DOCTYPE html><html lang="en"><head><title>A course</title></head><body>
<main><h1>A course</h1><button id="before">Before</button>
<iframe id="lesson" src="${url}" title="規格の紙" width="800" height="620"></iframe>
<a id="after" href="#after">After</a></main></body></html>`;
}

async function serveCourse(lessonUrl) {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(coursePage(lessonUrl));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, url: `http://127.0.0.1:${server.address().port}/course.html` };
}

// Serves the page and opens it in a fresh browser profile: `device` is Playwright's
// description of a device (devices['Pixel 7']), `embedded` shows the page in a frame of a
// course page on another origin (its `frame` is then the lesson's). Resolves to { page,
// frame, context, url, origin, foreign, errors, close }: `foreign` lists every request that
// left the page's origin (each refused), `errors` every uncaught error and console error of
// the page.
export async function openPage({
  viewport = { width: 1400, height: 1000 },
  deviceScaleFactor = 1,
  device = null,
  embedded = false,
} = {}) {
  const { server, url } = await serve(SITE_DIR, 0);
  const origin = new URL(url).origin;
  // The course is served for real, on another port: another origin in the same (loopback)
  // address space, which Chromium lets frame the page.
  const courseServer = embedded ? await serveCourse(url) : null;
  const course = courseServer?.url;
  const profile = mkdtempSync(join(tmpdir(), 'kikaku-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    ...(device ?? { viewport, deviceScaleFactor }),
  });
  const foreign = [];
  const errors = [];
  await context.route('**/*', (route) => {
    const requested = route.request().url();
    if (new URL(requested).origin === origin || requested === course) return route.continue();
    foreign.push(requested);
    return route.abort();
  });
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(embedded ? course : url);
  const frame = embedded ? page.frames().find((f) => f.url() === url) : page.mainFrame();
  const close = async () => {
    await context.close();
    server.close();
    courseServer?.server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, frame, context, url, origin, foreign, errors, close };
}

// The picture's pixels, RGBA, read back exactly: the 640 x 400 canvas that holds the
// program's frames, which the visible canvas shows scaled.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = window.kikaku.picture;
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let at = 0; at < data.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Runs kikaku-record with `script` and returns its shots, decoded, in order.
export function recorderShots(script) {
  if (!existsSync(RECORD))
    throw new Error(`no kikaku-record at ${RECORD}: build the default preset first`);
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-shots-'));
  try {
    execFileSync(RECORD, ['--keys', script, '--shots', dir], {
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return readdirSync(dir)
      .filter((name) => name.endsWith('.png'))
      .sort()
      .map((name) => decodePng(readFileSync(join(dir, name))).rgba);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Null when `actual` and `expected` are the same pixels; otherwise what differs, and where
// the canvas was written when KIKAKU_TEST_OUTPUT is set.
export function pixelDifference(actual, expected, name) {
  if (actual.equals(expected)) return null;
  let count = 0;
  let first = -1;
  for (let p = 0; p < WIDTH * HEIGHT; p += 1) {
    if (actual.readUInt32BE(p * 4) !== expected.readUInt32BE(p * 4)) {
      count += 1;
      if (first < 0) first = p;
    }
  }
  let note = `${count} pixels differ, the first at (${first % WIDTH}, ${Math.floor(first / WIDTH)})`;
  if (process.env.KIKAKU_TEST_OUTPUT) {
    mkdirSync(process.env.KIKAKU_TEST_OUTPUT, { recursive: true });
    const file = join(process.env.KIKAKU_TEST_OUTPUT, `${name}-ACTUAL.png`);
    writeFileSync(file, encodePng(WIDTH, HEIGHT, actual));
    note += `; the canvas is in ${file}`;
  }
  return note;
}

// Waits until the page's program is in `state` (see web/page.js): with `reads`, at that
// read of its run; with `after`, at a later wait than the page's `waits` count `after`.
export async function waitFor(page, state, { reads = null, after = null } = {}) {
  try {
    await page.waitForFunction(
      ([wanted, read, waits]) => {
        const k = window.kikaku;
        return (
          k &&
          k.state === wanted &&
          (read === null || k.reads === read) &&
          (waits === null || k.waits > waits)
        );
      },
      [state, reads, after],
      { timeout: 20000 },
    );
  } catch (error) {
    const now = await page.evaluate(() => JSON.stringify(window.kikaku)).catch(() => 'unknown');
    const wanted = [
      state,
      reads !== null && `read ${reads}`,
      after !== null && `after wait ${after}`,
    ];
    throw new Error(`waited in vain for ${wanted.filter(Boolean).join(', ')}; the page: ${now}`, {
      cause: error,
    });
  }
}

// What the caption under the picture and its live region say: [Japanese, English].
export async function caption(frame) {
  return frame.evaluate(() => {
    const live = document.querySelector('[aria-live="polite"]');
    const part = (lang) => live.querySelector(`[lang="${lang}"]`).textContent;
    return [part('ja'), part('en')];
  });
}

// The captions of the lesson's reads, [Japanese, English].
export const CAPTIONS = {
  turning: ['回転します。(ANY KEY)', 'Turning — press any key.'],
  sliding: ['移動します。(ANY KEY)', 'Sliding — press any key.'],
  enlarging: ['拡大します。(ANY KEY)', 'Enlarging — press any key.'],
  continue: ['メニュー　１：続行する　２：終了', 'Menu — 1: go on, 2: stop'],
  final: ['メニュー　１：最初から　２：終了', 'Menu — 1: start again, 2: stop'],
};
const SHEET = [CAPTIONS.turning, CAPTIONS.sliding, CAPTIONS.enlarging];
// The captions at each read of a run through all four sheets.
export const RUN_CAPTIONS = [
  ...[1, 2, 3].flatMap(() => [...SHEET, CAPTIONS.continue]),
  ...SHEET,
  CAPTIONS.final,
];

// Fails with what the page reported when it logged an error or threw.
export function expectNoErrors(errors) {
  if (errors.length > 0) throw new Error(`errors on the page: ${errors.join('; ')}`);
}
