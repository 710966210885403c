// What the browser tests share: the built page served on 127.0.0.1, headless Chromium (the
// one on PATH, through playwright-core) with every request off the page's origin refused and
// recorded, the canvas's pixels, and kikaku-record's shots of the same key script.
//
// KIKAKU_SITE (default build/web/site) is the built page; KIKAKU_RECORD (default
// build/default/app/kikaku-record) is the recorder. KIKAKU_TEST_OUTPUT, when set, is where
// a mismatching canvas is written as NNNN-ACTUAL.png.
import { execFileSync, spawn } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, afterEach, beforeEach } from 'node:test';

import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import { decodePng, encodePng } from './png.mjs';

const SOURCE_DIR = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE_DIR = process.env.KIKAKU_SITE ?? join(SOURCE_DIR, 'build/web/site');

// The site's address of one of the page's own files by its plain name ("layout.js" names
// "./layout.HASH.js"), for a test that imports a module inside the page.
export function siteAddress(name) {
  const dot = name.lastIndexOf('.');
  const [stem, ext] = [name.slice(0, dot), name.slice(dot)];
  const found = readdirSync(SITE_DIR).filter(
    (file) => file.startsWith(`${stem}.`) && file.endsWith(ext) && /^[0-9a-f]+$/.test(file.slice(stem.length + 1, -ext.length)),
  );
  if (found.length !== 1) throw new Error(`${SITE_DIR} holds ${found.length} builds of ${name}`);
  return `./${found[0]}`;
}
// The page's modules as written, before the site bundles them into one (web/page/, beside
// the site), for a test that imports one inside the page: served at MODULES on the page's
// origin by openPage(). They are modules of their own, apart from the page's bundle.
const PAGE_DIR = process.env.KIKAKU_PAGE ?? join(dirname(SITE_DIR), 'page');
const MODULES = '/page-modules/';
export const moduleAddress = (name) => `.${MODULES}${name}`;

function servePageModule(route, path) {
  const name = path.slice(MODULES.length);
  if (!/^[a-z_]+\.js$/.test(name)) return route.fulfill({ status: 404 });
  return route.fulfill({
    status: 200,
    contentType: 'text/javascript',
    body: readFileSync(join(PAGE_DIR, name)),
  });
}
export const RECORD =
  process.env.KIKAKU_RECORD ?? join(SOURCE_DIR, 'build/default/app/kikaku-record');
export const WIDTH = 640;
export const HEIGHT = 400;
// The lesson's 16 steps in the order a plain run reaches them, as the tests expect the
// program to name them (the page and the SCORM adapter take them from it): the recorder's
// shot i of a plain run is at step i.
export const STEPS = [
  ...['3', '4', '5'].flatMap((sheet) =>
    ['turn', 'slide', 'enlarge', 'menu'].map((what) => `A${sheet}-${what}`),
  ),
  ...['A6-turn', 'A6-slide', 'A6-enlarge', 'final'],
];

// --- time limits and clean-up ------------------------------------------------------------
//
// Every browser, driver and server a test opens is noted until it is closed. A test that
// runs longer than KIKAKU_TEST_LIMIT_S (default 180) fails: everything open is closed, so
// that what the test waits for fails at once, and if the test still has not ended a while
// later, the process ends. Once no test runs, whatever a test left open is closed too; what
// a file's `before` opened for all its tests (opened while no test runs) is closed after the
// last of them, and drivers are killed when the process ends: no browser outlives its test
// file.
const TEST_LIMIT_MS = Number(process.env.KIKAKU_TEST_LIMIT_S ?? 180) * 1000;
const STRAGGLE_MS = 20000;
const open = new Set();

// Notes `close` as what closes a thing a test opened; returns it, to be called once.
export function opens(close) {
  const entry = { close, shared: limits.size === 0 };
  open.add(entry);
  return async () => {
    if (open.delete(entry)) await close();
  };
}

// Closes what tests opened, and with `shared` also what the file opened for all of them.
async function closeEverything({ shared = true } = {}) {
  const entries = [...open].filter((entry) => shared || !entry.shared);
  for (const entry of entries) open.delete(entry);
  await Promise.all(entries.map((entry) => entry.close().catch(() => {})));
}

const overdue = new WeakSet();
const limits = new Map();
beforeEach((t) => {
  const limit = setTimeout(() => {
    overdue.add(t);
    console.error(`${t.name}: still running after ${TEST_LIMIT_MS / 1000} s; closing its browsers`);
    closeEverything();
    setTimeout(() => {
      console.error(`${t.name}: did not end once its browsers were closed`);
      process.exit(1);
    }, STRAGGLE_MS).unref();
  }, TEST_LIMIT_MS);
  limit.unref();
  limits.set(t, limit);
});
afterEach(async (t) => {
  clearTimeout(limits.get(t));
  limits.delete(t);
  if (limits.size === 0) await closeEverything({ shared: false });
  if (overdue.has(t)) throw new Error(`${t.name} took longer than ${TEST_LIMIT_MS / 1000} s`);
});

after(() => closeEverything());

// `promise`, or a failure once `ms` have passed: a page whose thread never yields, or a
// browser that stopped answering, fails the wait rather than hanging it.
export function withinLimit(promise, ms, what) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Chromium's switches for a test: no GPU, and none of its own traffic.
export const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

export function chromiumOnPath() {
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
<button id="after">After</button></main></body></html>`;
}

// An address without its fragment, which names the step the lesson is at.
const withoutStep = (url) => url.split('#')[0];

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
// course page on another origin (its `frame` is then the lesson's); `address` follows the
// page's address ('#A4-slide', '?autoplay'); `init` runs in the page before its scripts
// (page.addInitScript); `url` is a page served elsewhere. Resolves to { page,
// frame, context, url, origin, foreign, errors, close }: `foreign` lists every request that
// left the page's origin (each refused), `errors` every uncaught error and console error of
// the page.
export async function openPage({
  viewport = { width: 1400, height: 1000 },
  deviceScaleFactor = 1,
  device = null,
  embedded = false,
  address = '',
  init = null,
  url: hosted = null,
} = {}) {
  const { server, url } = hosted ? { server: null, url: hosted } : await serve(SITE_DIR, 0);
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
  const close = opens(async () => {
    await context.close();
    server?.close();
    courseServer?.server.close();
    rmSync(profile, { recursive: true, force: true });
  });
  const foreign = [];
  const errors = [];
  // A page served elsewhere is the caller's to watch: it keeps the browser's HTTP cache,
  // which routing turns off.
  if (!hosted) {
    await context.route('**/*', (route) => {
      const requested = route.request().url();
      const { pathname } = new URL(requested);
      if (new URL(requested).origin === origin && pathname.startsWith(MODULES)) {
        return servePageModule(route, pathname);
      }
      if (new URL(requested).origin === origin || requested === course) return route.continue();
      foreign.push(requested);
      return route.abort();
    });
  }
  const page = context.pages()[0] ?? (await context.newPage());
  if (init) await page.addInitScript(init);
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(embedded ? course : url + address);
  // The lesson's frame, whose address names the step it is at after a '#'.
  const frame = embedded
    ? page.frames().find((f) => withoutStep(f.url()) === url)
    : page.mainFrame();
  return { page, frame, context, url, origin, foreign, errors, close };
}

// The picture's pixels, RGBA, read back exactly: the 640 x 400 canvas that holds the
// program's frames, which the visible canvas shows scaled.
export async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(readPicture), 'base64');
}

// The picture's pixels as base64, in the page.
function readPicture() {
  const canvas = window.kikaku.picture;
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let text = '';
  for (let at = 0; at < data.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
  }
  return btoa(text);
}

// Runs kikaku-record with `script` (in `language`, when given) and returns its shots, decoded,
// in order. With `keysRunOut` the script may stop before the lesson's end (the recorder's
// status 3).
export function recorderShots(script, { keysRunOut = false, language = null } = {}) {
  if (!existsSync(RECORD))
    throw new Error(`no kikaku-record at ${RECORD}: build the default preset first`);
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-shots-'));
  try {
    const lang = language ? ['--lang', language] : [];
    try {
      execFileSync(RECORD, ['--keys', script, '--shots', dir, ...lang], {
        stdio: ['ignore', 'ignore', 'pipe'],
      });
    } catch (error) {
      if (!keysRunOut || error.status !== 3) throw error;
    }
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

// In the page: whether its program is in state `wanted`, at read `read` and past wait
// `waits` when those are not null.
const programIn = ([wanted, read, waits]) => {
  const k = window.kikaku;
  return (
    k &&
    k.state === wanted &&
    (read === null || k.reads === read) &&
    (waits === null || k.waits > waits)
  );
};

// What waitFor waits for, in words.
function stateWanted(state, reads, after) {
  const what = [state, reads !== null && `read ${reads}`, after !== null && `after wait ${after}`];
  return what.filter(Boolean).join(', ');
}

// Waits until the page's program is in `state` (see web/page.js): with `reads`, at that
// read of its run; with `after`, at a later wait than the page's `waits` count `after`.
export async function waitFor(page, state, { reads = null, after = null, timeout = 20000 } = {}) {
  try {
    await page.waitForFunction(programIn, [state, reads, after], { timeout });
  } catch (error) {
    const now = await page.evaluate(() => JSON.stringify(window.kikaku)).catch(() => 'unknown');
    throw new Error(`waited in vain for ${stateWanted(state, reads, after)}; the page: ${now}`, {
      cause: error,
    });
  }
}

// waitFor for a session of openEngine.
export function sessionWaitFor(s, state, { reads = null, after = null } = {}) {
  return s.until(programIn, [state, reads, after], stateWanted(state, reads, after));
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

// --- the three engines -----------------------------------------------------------------
//
// openEngine(name, options) opens the page in Chromium (playwright-core), Firefox
// (Debian's firefox-esr, through puppeteer-core over WebDriver BiDi) or WebKit (WebKitGTK's
// WebKitWebDriver, through selenium-webdriver, under Xvfb: one of its own when there is no
// DISPLAY) and resolves to a session with the same few verbs in each:
//   evaluate(fn, arg)       runs fn(arg) in the lesson's document and resolves to its result
//   evaluateTop(fn, arg)    the same in the top document (the course page when embedded)
//   until(fn, arg, what)    waits until fn(arg) is true in the lesson's document
//   press(keys)             a key or a combination ('a', ' ', 'Enter', 'Control+P')
//   click(selector)         a click at the centre of the lesson's element
//   resize({ width, height }) the page's viewport (WebKit: its window, the browser's frame in it)
//   offline(), reload()     the page's server stops answering; the page loads again
//   foreign                 every request that left the page's origin, each refused
//   errors()                the page's uncaught errors and console errors
//   close()
// `embedded` shows the page in a frame of a course page on another origin.

export const ENGINES = ['chromium', 'firefox', 'webkit'];

const FIREFOX = process.env.KIKAKU_FIREFOX ?? '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.KIKAKU_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
const TIMEOUT_MS = 20000;

// Stops answering: new connections are dropped and open ones closed, as a lost network
// would do to them.
function switchable(server) {
  let down = false;
  server.on('connection', (socket) => {
    if (down) socket.destroy();
  });
  return () => {
    down = true;
    server.closeAllConnections();
  };
}

// A proxy for the engines without request interception: every request off the allowed
// origins is refused and recorded, but for the browser's own `hosts`; requests to the allowed
// origins are passed on (an engine may send even loopback ones through it).
async function refusingProxy(allowed, hosts = []) {
  const foreign = [];
  const server = createServer((request, response) => {
    const url = URL.canParse(request.url) ? new URL(request.url) : null;
    if (!url || !allowed(url.origin)) {
      foreign.push(request.url);
      response.writeHead(403).end();
      return;
    }
    const upstream = httpRequest(
      {
        host: url.hostname,
        port: url.port,
        path: url.pathname + url.search,
        method: request.method,
        headers: request.headers,
      },
      (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        // An answer cut off is cut off for the browser too, not left open.
        answer.on('close', () => {
          if (!answer.complete) response.destroy();
        });
      },
    );
    // A server that stopped answering is a lost connection here too, not an answer.
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  });
  server.on('connect', (request, socket) => {
    if (!hosts.includes(request.url)) foreign.push(`https://${request.url}`);
    socket.destroy();
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return { foreign, port: server.address().port, close };
}

// The source of a call of `fn` with `arg`, to run in a page.
const call = (fn, arg) => `(${fn})(${JSON.stringify(arg ?? null)})`;

// Polls `test(arg)` in the page until it is true or `ms` have passed.
function pollSource(test, arg, ms) {
  return `(async () => {
    const end = performance.now() + ${ms};
    while (performance.now() < end) {
      if (${call(test, arg)}) return true;
      await new Promise((done) => setTimeout(done, 10));
    }
    return false;
  })()`;
}

// The common verbs over an engine's own: `source(text, top)` evaluates an expression in the
// lesson's document (or the top one), and may fail while a document is replaced.
function session(engine, parts) {
  const self = {
    engine,
    ...parts,
    evaluate: (fn, arg) => parts.source(call(fn, arg), false),
    evaluateTop: (fn, arg) => parts.source(call(fn, arg), true),
    async until(test, arg, what) {
      const end = Date.now() + TIMEOUT_MS;
      while (Date.now() < end) {
        const left = Math.max(end - Date.now(), 100);
        const poll = parts.source(pollSource(test, arg, Math.min(left, 5000)), false);
        if (await withinLimit(poll, 10000, `${engine}: the page`).catch(() => false)) return;
      }
      const now = await withinLimit(
        self.evaluate(() => JSON.stringify(window.kikaku)),
        5000,
        'the page',
      ).catch(() => 'unknown');
      throw new Error(`${engine}: waited in vain for ${what}; the page: ${now}`);
    },
  };
  return self;
}

async function openChromium({ viewport, embedded, url, address }) {
  const opened = await openPage({ viewport, embedded, url, address });
  const { page, frame, context, server } = opened;
  const target = (top) => (top ? page : frame);
  return session('chromium', {
    url: opened.url,
    foreign: opened.foreign,
    source: (text, top) => target(top).evaluate(text),
    errors: async () => opened.errors,
    press: (keys) => page.keyboard.press(keys),
    click: (selector) => frame.click(selector),
    resize: (size) => page.setViewportSize(size),
    offline: () => context.setOffline(true),
    reload: () => page.reload(),
    visit: (address) => page.goto(address),
    close: opened.close,
  });
}

// Errors of a document as the engines without a log of their own gather them: from the
// moment this runs (after the page's scripts have loaded).
function collectErrors() {
  if (window.kikakuTestErrors) return;
  const errors = [];
  window.kikakuTestErrors = errors;
  addEventListener('error', (event) => errors.push(event.message));
  addEventListener('unhandledrejection', (event) => errors.push(String(event.reason)));
  const original = console.error.bind(console);
  console.error = (...parts) => {
    errors.push(parts.join(' '));
    original(...parts);
  };
}

const keyParts = (keys) => (keys.length > 1 && keys.includes('+') ? keys.split('+') : [keys]);

// A key or a combination pressed in a Puppeteer page, its modifiers held around the key.
async function pressKeys(page, keys) {
  const parts = keyParts(keys);
  for (const part of parts.slice(0, -1)) await page.keyboard.down(part);
  await page.keyboard.press(parts.at(-1));
  for (const part of parts.slice(0, -1).reverse()) await page.keyboard.up(part);
}

// Headless Firefox with every request sent through the proxy on `proxyPort`, and its first
// page, whose uncaught errors and console errors go into `errors`. Resolves to { browser, page }.
async function launchFirefox(proxyPort, errors) {
  const { default: puppeteer } = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    protocol: 'webDriverBiDi',
    extraPrefsFirefox: {
      'network.proxy.type': 1,
      'network.proxy.http': '127.0.0.1',
      'network.proxy.http_port': proxyPort,
      'network.proxy.ssl': '127.0.0.1',
      'network.proxy.ssl_port': proxyPort,
      'network.proxy.no_proxies_on': '',
    },
  });
  try {
    const page = (await browser.pages())[0] ?? (await browser.newPage());
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    return { browser, page };
  } catch (error) {
    await browser.close().catch(() => {});
    throw error;
  }
}

async function openFirefox({ viewport, embedded, url, address }) {
  const site = url ? { url, server: null } : await serve(SITE_DIR, 0);
  const origin = new URL(site.url).origin;
  const courseServer = embedded ? await serveCourse(site.url) : null;
  const courseOrigin = courseServer && new URL(courseServer.url).origin;
  // A release build of Firefox reaches its remote settings whatever its preferences say.
  const own = ['firefox.settings.services.mozilla.com:443'];
  const proxy = await refusingProxy((o) => o === origin || o === courseOrigin, own);
  const stop = () => {
    site.server?.close();
    courseServer?.server.close();
    proxy.close();
  };
  if (!existsSync(FIREFOX)) {
    stop();
    throw new Error(`no ${FIREFOX} (apt-get install firefox-esr)`);
  }
  let browser;
  let page;
  const errors = [];
  try {
    ({ browser, page } = await launchFirefox(proxy.port, errors));
    await page.setViewport(viewport);
    await page.goto(embedded ? courseServer.url : site.url + address);
  } catch (error) {
    await browser?.close().catch(() => {});
    stop();
    throw error;
  }
  const frame = () =>
    embedded ? page.frames().find((f) => withoutStep(f.url()) === site.url) : page.mainFrame();
  return session('firefox', {
    url: site.url,
    foreign: proxy.foreign,
    source: (text, top) => (top ? page.mainFrame() : frame()).evaluate(text),
    errors: async () => errors,
    press: (keys) => pressKeys(page, keys),
    click: (selector) => frame().click(selector),
    resize: (size) => page.setViewport(size),
    offline: site.server && switchable(site.server),
    reload: () => page.reload(),
    visit: (address) => page.goto(address),
    close: opens(async () => {
      await browser.close();
      stop();
    }),
  });
}

// An X display for WebKitGTK: DISPLAY, or an Xvfb of this process's own, started once.
let display = null;
export function xDisplay() {
  if (process.env.DISPLAY) return Promise.resolve(process.env.DISPLAY);
  display ??= new Promise((done, fail) => {
    // Xvfb picks a free display and writes its number on descriptor 3.
    const xvfb = spawn(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
      {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
      },
    );
    process.on('exit', () => xvfb.kill());
    let number = '';
    xvfb.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (!number.includes('\n')) return;
      // From now on it runs until this process ends, without keeping it alive.
      xvfb.stdio[3].destroy();
      xvfb.unref();
      done(`:${number.trim()}`);
    });
    xvfb.on('error', () => fail(new Error('Xvfb is not on PATH (apt-get install xvfb)')));
    xvfb.on('exit', (code) => fail(new Error(`Xvfb ended with ${code}`)));
  });
  return display;
}

async function freePort() {
  const probe = createServer();
  await new Promise((done) => probe.listen(0, '127.0.0.1', done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

// WebKitWebDriver on a port of its own, once it answers.
async function webkitDriver(env) {
  if (!existsSync(WEBKIT_DRIVER))
    throw new Error(`no ${WEBKIT_DRIVER} (apt-get install webkit2gtk-driver)`);
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], { stdio: 'ignore', env });
  const kill = () => driver.kill();
  process.on('exit', kill);
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i += 1) {
    const ready = await fetch(`${url}/status`).then(
      (r) => r.ok,
      () => false,
    );
    if (ready) {
      const stop = () => {
        process.off('exit', kill);
        driver.kill();
      };
      return { url, stop };
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  driver.kill();
  throw new Error('WebKitWebDriver did not answer');
}

async function openWebkit({ viewport, embedded, url, address }) {
  const { Builder, By, Key } = await import('selenium-webdriver');
  const KEYS = {
    Enter: Key.ENTER,
    Escape: Key.ESCAPE,
    Backspace: Key.BACK_SPACE,
    Tab: Key.TAB,
    ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN,
    ArrowLeft: Key.ARROW_LEFT,
    ArrowRight: Key.ARROW_RIGHT,
    Home: Key.HOME,
    End: Key.END,
    PageUp: Key.PAGE_UP,
    PageDown: Key.PAGE_DOWN,
    Insert: Key.INSERT,
    Delete: Key.DELETE,
    Pause: Key.PAUSE,
    F11: Key.F11,
    F12: Key.F12,
    Shift: Key.SHIFT,
    Control: Key.CONTROL,
    Alt: Key.ALT,
  };
  const env = { ...process.env, DISPLAY: await xDisplay() };
  const service = await webkitDriver(env);
  const site = url ? { url, server: null } : await serve(SITE_DIR, 0);
  const origin = new URL(site.url).origin;
  const courseServer = embedded ? await serveCourse(site.url) : null;
  const courseOrigin = courseServer && new URL(courseServer.url).origin;
  const proxy = await refusingProxy((o) => o === origin || o === courseOrigin);
  const stop = () => {
    service.stop();
    site.server?.close();
    courseServer?.server.close();
    proxy.close();
  };
  let driver;
  try {
    driver = await new Builder()
      .usingServer(service.url)
      .withCapabilities({
        browserName: 'MiniBrowser',
        proxy: {
          proxyType: 'manual',
          httpProxy: `127.0.0.1:${proxy.port}`,
          sslProxy: `127.0.0.1:${proxy.port}`,
        },
      })
      .build();
    await driver.manage().setTimeouts({ script: TIMEOUT_MS + 10000 });
    await driver.manage().window().setRect(viewport);
    await driver.get(embedded ? courseServer.url : site.url + address);
  } catch (error) {
    await driver?.quit().catch(() => {});
    stop();
    throw error;
  }
  // Which document the driver talks to: the top one or the lesson's frame.
  let inFrame = false;
  async function into(top) {
    if (!embedded || inFrame === !top) return;
    await driver.switchTo().defaultContent();
    if (!top) await driver.switchTo().frame(await driver.findElement(By.css('iframe')));
    inFrame = !top;
  }
  const source = async (text, top) => {
    await into(top);
    return driver.executeScript(`return ${text}`);
  };
  const watchErrors = async () => {
    await source(call(collectErrors), false);
    if (embedded) await source(call(collectErrors), true);
  };
  const self = session('webkit', {
    url: site.url,
    foreign: proxy.foreign,
    source,
    async errors() {
      const lesson = await source('window.kikakuTestErrors ?? []', false);
      return embedded
        ? [...lesson, ...(await source('window.kikakuTestErrors ?? []', true))]
        : lesson;
    },
    watchErrors,
    async press(keys) {
      const parts = keyParts(keys).map((part) => KEYS[part] ?? part);
      let actions = driver.actions();
      for (const part of parts) actions = actions.keyDown(part);
      for (const part of parts.reverse()) actions = actions.keyUp(part);
      await actions.perform();
    },
    async click(selector) {
      await into(false);
      await driver
        .actions()
        .move({ origin: await driver.findElement(By.css(selector)) })
        .click()
        .perform();
    },
    // (The window's size, which holds the browser's own frame too.)
    resize: (size) => driver.manage().window().setRect(size),
    offline: site.server && switchable(site.server),
    async visit(address) {
      await driver.get(address);
      inFrame = false;
    },
    async reload() {
      await driver.navigate().refresh();
      inFrame = false;
      await self.until(
        () => window.kikaku && window.kikaku.state !== 'loading',
        null,
        'the program',
      );
      await watchErrors();
    },
    close: opens(async () => {
      await driver.quit().catch(() => {});
      stop();
    }),
  });
  return self;
}

// Opens the page in `engine` (one of ENGINES), its address followed by `address` ('?lang=de'
// where not embedded); see above.
export async function openEngine(
  engine,
  { viewport = { width: 1400, height: 1000 }, embedded = false, url = null, address = '' } = {},
) {
  const start = { chromium: openChromium, firefox: openFirefox, webkit: openWebkit }[engine];
  const opened = await start({ viewport, embedded, url, address });
  return loaded(opened, async () => {
    await opened.until(loadedYet, null, 'the program');
    await opened.watchErrors?.();
  });
}

const loadedYet = () => window.kikaku && window.kikaku.state !== 'loading';

// `opened` once `wait` is done; a session whose page never got there is closed.
async function loaded(opened, wait) {
  try {
    await wait();
  } catch (error) {
    await opened.close().catch(() => {});
    throw error;
  }
  return opened;
}

// The lesson's pixels in any engine, as canvasPixels() reads them.
export async function enginePixels(opened) {
  return Buffer.from(await opened.evaluate(readPicture), 'base64');
}

// --- a page opened from disk -----------------------------------------------------------
//
// openFile(engine, file) opens the page `file` at its file:// address (followed by `address`,
// '?lang=ko') in Chromium or Firefox,
// with the verbs of openEngine's sessions (evaluate, until, press, errors, close). `requests`
// lists every request the browser made but the one for the file itself (data: addresses
// aside), `foreign` those of them that sought the network (each refused). Each document
// gathers the CSP's refusals in window.kikakuRefused from its start.

function watchRefusals() {
  window.kikakuRefused = [];
  document.addEventListener('securitypolicyviolation', (event) =>
    window.kikakuRefused.push(`${event.violatedDirective} ${event.blockedURI}`),
  );
}

async function openChromiumFile(url, viewport) {
  const profile = mkdtempSync(join(tmpdir(), 'kikaku-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
  });
  const close = opens(async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  });
  const requests = [];
  const foreign = [];
  const errors = [];
  context.on('request', (request) => {
    if (request.url() !== url && !request.url().startsWith('data:')) requests.push(request.url());
  });
  await context.route(/^https?:/, (route) => {
    foreign.push(route.request().url());
    return route.abort();
  });
  await context.addInitScript(watchRefusals);
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  return session('chromium', {
    url,
    page,
    requests,
    foreign,
    source: (text) => page.evaluate(text),
    errors: async () => errors,
    press: (keys) => page.keyboard.press(keys),
    close,
  });
}

async function openFirefoxFile(url, viewport) {
  if (!existsSync(FIREFOX)) throw new Error(`no ${FIREFOX} (apt-get install firefox-esr)`);
  const own = ['firefox.settings.services.mozilla.com:443'];
  const proxy = await refusingProxy(() => false, own);
  const requests = [];
  const errors = [];
  let browser;
  let page;
  try {
    ({ browser, page } = await launchFirefox(proxy.port, errors));
    page.on('request', (request) => {
      if (request.url() !== url && !request.url().startsWith('data:')) requests.push(request.url());
    });
    await page.evaluateOnNewDocument(watchRefusals);
    await page.setViewport(viewport);
    await page.goto(url);
  } catch (error) {
    await browser?.close().catch(() => {});
    proxy.close();
    throw error;
  }
  return session('firefox', {
    url,
    page,
    requests,
    foreign: proxy.foreign,
    source: (text) => page.mainFrame().evaluate(text),
    errors: async () => errors,
    press: (keys) => pressKeys(page, keys),
    close: opens(async () => {
      await browser.close();
      proxy.close();
    }),
  });
}

export async function openFile(
  engine,
  file,
  { viewport = { width: 1400, height: 1000 }, address = '' } = {},
) {
  const open = { chromium: openChromiumFile, firefox: openFirefoxFile }[engine];
  const opened = await open(pathToFileURL(file).href + address, viewport);
  return loaded(opened, () => opened.until(loadedYet, null, 'the program'));
}
