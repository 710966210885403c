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

// Serves the page and opens it in a fresh browser profile. Resolves to { page, context,
// origin, foreign, errors, close }: `foreign` lists every request that left the page's
// origin (each refused), `errors` every uncaught error and console error of the page.
export async function openPage({
  viewport = { width: 1400, height: 1000 },
  deviceScaleFactor = 1,
} = {}) {
  const { server, url } = await serve(SITE_DIR, 0);
  const origin = new URL(url).origin;
  const profile = mkdtempSync(join(tmpdir(), 'kikaku-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
    deviceScaleFactor,
  });
  const foreign = [];
  const errors = [];
  await context.route('**/*', (route) => {
    const requested = route.request().url();
    if (new URL(requested).origin === origin) return route.continue();
    foreign.push(requested);
    return route.abort();
  });
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, context, origin, foreign, errors, close };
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
