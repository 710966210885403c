// The poster: before the program is loaded the page shows the lesson's first frame, exactly
// kikaku-record's, at the layout's size and scale (a whole factor, a fractional one, another
// language), and the program's own first frame replaces it with the same pixels, in the same
// place; a key typed meanwhile reaches the lesson; where the first picture is not the
// lesson's first frame (a step linked, autoplay, the offer to go on) no poster shows; and
// Firefox and WebKit draw it to the pixel too. The program is held back (its
// WebAssembly.instantiate waits) until the test lets it go.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { inflateRawSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { fittedPictureRect } from '../layout.js';
import { oneFile } from '../make_channels.mjs';
import { serve } from '../serve.mjs';
import { scalePicture } from '../poster_scaler.js';
import {
  CHROMIUM_ARGS,
  HEIGHT,
  SITE_DIR,
  WIDTH,
  chromiumOnPath,
  openEngine,
  openPage,
  recorderShots,
} from './harness.mjs';

// The lesson's first frame as the recorder draws it, RGBA: the first frame of the first
// animation, reached back from the first read.
const firstFrame = (language = null) =>
  recorderShots('<S-Left>'.repeat(64), { keysRunOut: true, language }).at(-1);

// In the page, before its scripts: the program waits for window.releaseProgram(); as the
// poster is taken away, what the program's canvas and the poster hold then is noted
// (window.replacement).
function holdAndWatch() {
  let release;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  window.releaseProgram = release;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    await held;
    return instantiate.apply(WebAssembly, args);
  };
  const remove = Element.prototype.remove;
  Element.prototype.remove = function removeNoting() {
    const screen = document.getElementById('screen');
    if (this instanceof HTMLCanvasElement && this !== screen && screen) {
      const pixels = (c) =>
        new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
      const [mine, its] = [pixels(this), pixels(screen)];
      let differ = mine.length === its.length ? 0 : -1;
      for (let i = 0; differ >= 0 && i < mine.length; i += 1) if (mine[i] !== its[i]) differ += 1;
      const box = (c) => JSON.stringify(c.getBoundingClientRect());
      window.replacement = {
        differ,
        sizes: [`${this.width}x${this.height}`, `${screen.width}x${screen.height}`],
        boxes: [box(this), box(screen)],
      };
    }
    return remove.call(this);
  };
}

// The poster on the page: its canvas's size and pixels (base64), or null.
function posterShown() {
  const poster = document.querySelector('#stage canvas:not(#screen)');
  if (!poster) return null;
  const { data } = poster.getContext('2d').getImageData(0, 0, poster.width, poster.height);
  let text = '';
  for (let at = 0; at < data.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
  }
  return { width: poster.width, height: poster.height, pixels: btoa(text) };
}

// `rgba` (640 x 400) at `width` x `height`, as the program draws it.
function scaled(rgba, width, height) {
  const source = new Uint32Array(rgba.buffer, rgba.byteOffset, WIDTH * HEIGHT);
  return Buffer.from(scalePicture(source, WIDTH, HEIGHT, width, height).buffer);
}

const differing = (actual, expected) => {
  if (actual.length !== expected.length) return `${actual.length} bytes, not ${expected.length}`;
  let count = 0;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual.readUInt32LE(i) !== expected.readUInt32LE(i)) count += 1;
  }
  return count === 0 ? null : `${count} pixels differ`;
};

// `factor`: the poster canvas's, 0 for a fractional one (1: the picture's size, which the
// browser reduces to fit the German page's room at 800 x 620, as it reduces the program's).
const POSTERS = [
  { what: 'at 2×, in Japanese', viewport: { width: 1400, height: 1024 }, factor: 2 },
  { what: 'at a fractional factor', viewport: { width: 1100, height: 760 }, factor: 0 },
  {
    what: 'reduced to fit, in German',
    viewport: { width: 800, height: 620 },
    address: '?lang=de',
    factor: 1,
    language: 'de',
  },
];

for (const { what, viewport, address = '', factor, language = null } of POSTERS) {
  const name = `the poster ${what} is the recorder's first frame, and the program's replaces it`;
  test(`${name} with the same pixels`, async () => {
    const { page, close, errors } = await openPage({ viewport, address, init: holdAndWatch });
    try {
      await page.waitForFunction(() => window.kikaku?.firstFrameAt != null);
      const poster = await page.evaluate(posterShown);
      assert.ok(poster, 'a poster is shown');
      const shownFactor = poster.width / WIDTH;
      if (factor > 0) assert.equal(shownFactor, factor);
      else assert.ok(!Number.isInteger(shownFactor) && shownFactor > 1, `${shownFactor}`);
      const expected = scaled(firstFrame(language), poster.width, poster.height);
      assert.equal(differing(Buffer.from(poster.pixels, 'base64'), expected), null);
      assert.equal(await page.evaluate(() => window.kikaku.programFrameAt), null);

      await page.evaluate(() => window.releaseProgram());
      await page.waitForFunction(() => window.kikaku.programFrameAt !== null);
      const { differ, sizes, boxes } = await page.evaluate(() => window.replacement);
      assert.equal(sizes[0], sizes[1], 'the same size');
      assert.equal(boxes[0], boxes[1], 'the same place');
      assert.equal(differ, 0, 'the program drew the same pixels');
      // The timeline comes after the first frame, into the room kept for it.
      await page.waitForFunction(() => !document.getElementById('timeline').hidden);
      const settled = await page.evaluate(() =>
        JSON.stringify(document.getElementById('screen').getBoundingClientRect()),
      );
      assert.equal(settled, boxes[0], 'the picture stays where the poster was');
      const k = await page.evaluate(() => window.kikaku);
      assert.ok(k.firstFrameAt < k.programFrameAt);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test("the page's copy of the program's rule places the picture as the program's does", async () => {
  const { page, close } = await openPage();
  try {
    await page.waitForFunction(() => window.kikaku?.state !== 'loading');
    // Small areas, each side about the picture's, about where a whole factor fills 90 % of
    // it, and large ones, by odd steps.
    const edges = (size) =>
      [1, 2, 3].flatMap((k) => [-1, 0, 1].map((d) => Math.floor((size * k * 10) / 9) + d));
    const steps = Array.from({ length: 50 }, (_, i) => 41 + i * 67);
    const sides = (size) => [1, 2, 3, 17, size - 1, size, size + 1, ...edges(size), ...steps];
    const areas = sides(WIDTH).flatMap((width) => sides(HEIGHT).map((height) => [width, height]));
    const programs = await page.evaluate((list) => list.map(([w, h]) => {
      const at = Module._kikaku_picture_rect(w, h) >> 2;
      const [x, y, width, height, scale] = Module.HEAP32.subarray(at, at + 5);
      return { x, y, width, height, scale };
    }), areas);
    areas.forEach((area, i) =>
      assert.deepEqual(fittedPictureRect(...area), programs[i], `${area}`),
    );
  } finally {
    await close();
  }
});

test('a key typed while the poster shows reaches the lesson as it starts', async () => {
  const { page, close } = await openPage({ init: holdAndWatch });
  try {
    await page.waitForFunction(() => window.kikaku?.firstFrameAt != null);
    await page.keyboard.press('Pause');
    await page.evaluate(() => window.releaseProgram());
    await page.waitForFunction(() => window.kikaku.programFrameAt !== null && window.kikaku.paused);
    assert.match(await page.title(), /一時停止/);
  } finally {
    await close();
  }
});

// The page with its module (page.HASH.js) held back until releaseModule(), and its program
// until releaseProgram() in the page (holdAndWatch): what index.html's own script shows.
async function openWithModuleHeld({ viewport, address = '' }) {
  const { server, url } = await serve(SITE_DIR, 0);
  const browser = await chromium.launch({ executablePath: chromiumOnPath(), args: CHROMIUM_ARGS });
  let releaseModule;
  const held = new Promise((resolve) => (releaseModule = resolve));
  try {
    const context = await browser.newContext({ viewport });
    await context.route(/\/page\.[0-9a-f]{12}\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(holdAndWatch);
    await page.goto(url + address, { waitUntil: 'commit' });
    const close = async () => {
      releaseModule();
      await browser.close();
      server.close();
    };
    return { page, errors, releaseModule, close };
  } catch (error) {
    await browser.close();
    server.close();
    throw error;
  }
}

// What the visitor sees of the page but the loading status and the picture's pixels: the
// texts, the language list's choice, the title, and where the picture and the panel lie.
function seen() {
  const box = (element) => JSON.stringify(element?.getBoundingClientRect() ?? null);
  const poster = document.querySelector('#stage canvas:not(#screen)');
  return {
    title: document.title,
    heading: document.querySelector('h1').innerText,
    panel: document.getElementById('panel').innerText,
    footer: document.querySelector('footer').innerText,
    language: document.getElementById('languages').value,
    picture: box(document.getElementById('screen')),
    poster: box(poster),
    posterSize: poster ? `${poster.width}x${poster.height}` : null,
    panelBox: box(document.getElementById('panel')),
    timeline: box(document.getElementById('timeline')),
  };
}

const twoFrames = () =>
  new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));

const TAKEN_OVER = [
  { what: 'in Japanese', viewport: { width: 1400, height: 1024 }, language: 'ja', words: /戻る/ },
  {
    what: 'in Korean in a narrow window',
    viewport: { width: 400, height: 760 },
    address: '?lang=ko',
    language: 'ko',
    words: /뒤로/,
  },
  {
    what: 'in German, the panel beside the picture',
    viewport: { width: 1300, height: 560 },
    address: '?lang=de',
    language: 'de',
    words: /Zurück/,
  },
];

for (const { what, viewport, address, language, words } of TAKEN_OVER) {
  const name = `${what}, index.html's own script shows the page and its poster`;
  test(`${name} as the page's module keeps them`, async () => {
    const { page, errors, releaseModule, close } = await openWithModuleHeld({ viewport, address });
    try {
      await page.waitForFunction(() => window.kikakuPoster?.shownAt != null);
      await page.evaluate(twoFrames);
      const before = await page.evaluate(seen);
      assert.equal(await page.evaluate(() => window.kikaku), undefined, 'the module has not run');
      assert.notEqual(before.poster, 'null', 'a poster is shown');
      assert.equal(before.poster, before.picture, "the poster lies on the program's canvas");
      assert.equal(before.language, language);
      assert.match(before.panel, words);

      releaseModule();
      await page.waitForFunction(() => window.kikaku?.firstFrameAt != null);
      await page.evaluate(twoFrames);
      assert.deepEqual(await page.evaluate(seen), before, 'nothing seen changed');

      await page.evaluate(() => window.releaseProgram());
      await page.waitForFunction(() => window.kikaku.programFrameAt !== null);
      const { differ, boxes } = await page.evaluate(() => window.replacement);
      assert.equal(differ, 0, 'the program drew the same pixels');
      assert.equal(boxes[1], before.poster, 'in the same place');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test("keys typed before the page's module runs reach the lesson, in order, as it starts", async () => {
  const { page, releaseModule, close } = await openWithModuleHeld({
    viewport: { width: 1400, height: 1024 },
  });
  try {
    await page.waitForFunction(() => window.kikakuPoster?.shownAt != null);
    // Faster four times, then slower: from 1×, 2, 4, 8, 8 (the fastest) and 4, taken in this
    // order (slower first would end at 8), then paused.
    const keys = ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown'];
    for (const key of keys) await page.keyboard.press(`Control+${key}`);
    await page.keyboard.press('Pause');
    releaseModule();
    await page.waitForFunction(() => window.kikaku?.firstFrameAt != null);
    await page.evaluate(() => window.releaseProgram());
    await page.waitForFunction(() => window.kikaku.programFrameAt !== null && window.kikaku.paused);
    assert.match(await page.title(), /一時停止 — 4×$/);
  } finally {
    await close();
  }
});

const NO_POSTER = [
  { what: 'a step linked', address: '#A4-turn', init: null },
  { what: 'autoplay', address: '?autoplay', init: null },
  {
    what: 'the offer to go on',
    address: '',
    init: () => localStorage.setItem('kikaku.step', 'A5-slide'),
  },
];

for (const { what, address, init } of NO_POSTER) {
  test(`with ${what} no poster shows: the first picture is the program's`, async () => {
    const { page, close } = await openPage({
      address,
      init: `(${holdAndWatch})(); (${init ?? (() => {})})();`,
    });
    try {
      await page.waitForFunction(() => document.readyState === 'complete' && window.kikaku);
      // Two animation frames: time for a poster to be drawn, were there one.
      await page.evaluate(
        () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
      );
      assert.equal(await page.evaluate(posterShown), null);
      assert.equal(await page.evaluate(() => window.kikaku.firstFrameAt), null);
      await page.evaluate(() => window.releaseProgram());
      await page.waitForFunction(() => window.kikaku.programFrameAt !== null);
      const k = await page.evaluate(() => window.kikaku);
      assert.equal(k.firstFrameAt, k.programFrameAt);
    } finally {
      await close();
    }
  });
}

for (const [language, address] of [['ja', ''], ['de', '?lang=de']]) {
  test(`the one file shows the poster of its language (${language}), exactly`, async () => {
    const dir = mkdtempSync(join(tmpdir(), 'kikaku-first-file-'));
    const browser = await chromium.launch({ executablePath: chromiumOnPath(), args: CHROMIUM_ARGS });
    try {
      const file = join(dir, 'kikaku.html');
      writeFileSync(file, await oneFile(SITE_DIR));
      const page = await browser.newPage({ viewport: { width: 1400, height: 1024 } });
      await page.addInitScript(holdAndWatch);
      await page.goto(`${pathToFileURL(file).href}${address}`);
      await page.waitForFunction(() => window.kikaku?.firstFrameAt != null);
      const poster = await page.evaluate(posterShown);
      assert.equal(poster?.width, 2 * WIDTH, 'a poster at 2×');
      const expected = scaled(firstFrame(language), poster.width, poster.height);
      assert.equal(differing(Buffer.from(poster.pixels, 'base64'), expected), null);
    } finally {
      await browser.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

// The site with the page's modules as written beside it (modules/), for a test that draws the
// poster with the page's own code in another engine.
function siteWithModules() {
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-first-'));
  cpSync(SITE_DIR, dir, { recursive: true });
  const modules = join(dirname(SITE_DIR), 'page');
  const filter = (path) => !path.endsWith('.bin');
  cpSync(modules, join(dir, 'modules'), { recursive: true, filter });
  return dir;
}

// In the page: the poster's inflated bytes (base64) drawn by the page's own code on canvases
// of each of `sizes`, their pixels as base64.
async function drawnPosters([inflated, sizes]) {
  const { paintPoster, posterPixels } = await import('./modules/poster_painter.js');
  const pixels = posterPixels(Uint8Array.from(atob(inflated), (c) => c.charCodeAt(0)));
  return sizes.map(([width, height]) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    paintPoster(canvas, pixels);
    const { data } = canvas.getContext('2d').getImageData(0, 0, width, height);
    let text = '';
    for (let at = 0; at < data.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
    }
    return btoa(text);
  });
}

// The Japanese poster as the build made it, inflated, as base64.
const inflatedPoster = () =>
  inflateRawSync(readFileSync(join(dirname(SITE_DIR), 'page', 'poster-ja.bin'))).toString('base64');

for (const engine of ['firefox', 'webkit']) {
  test(`${engine} draws the poster to the pixel, at a whole and a fractional factor`, async () => {
    const dir = siteWithModules();
    const { server, url } = await serve(dir, 0);
    let opened = null;
    try {
      opened = await openEngine(engine, { url });
      const sizes = [[1280, 800], [1000, 625]];
      const drawn = await opened.evaluate(drawnPosters, [inflatedPoster(), sizes]);
      const frame = firstFrame();
      sizes.forEach(([width, height], i) => {
        const difference = differing(Buffer.from(drawn[i], 'base64'), scaled(frame, width, height));
        assert.equal(difference, null, `${width} x ${height}`);
      });
    } finally {
      await opened?.close();
      server.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

// A paint while the page is still being read would show it unarranged for a moment: what
// lies under the title is unseen until the page's script has laid it out, and without that
// script (blocked, or a dead link before the module) the loading status shows after a second.
test('the page is seen once it is laid out, and its loading status without its script', async () => {
  const { server, url } = await serve(SITE_DIR, 0);
  const browser = await chromium.launch({ executablePath: chromiumOnPath(), args: CHROMIUM_ARGS });
  try {
    const look = () => {
      const lesson = getComputedStyle(document.getElementById('lesson'));
      return {
        arranged: document.body.dataset.arranged !== undefined,
        waits: lesson.animationName === 'kikaku-shown',
        visible: lesson.visibility === 'visible',
      };
    };
    const scripted = await (await browser.newContext()).newPage();
    await scripted.goto(url);
    await scripted.waitForFunction(() => window.kikaku?.state === 'waiting');
    assert.deepEqual(await scripted.evaluate(look), { arranged: true, waits: false, visible: true });
    const bare = await (await browser.newContext({ javaScriptEnabled: false })).newPage();
    await bare.goto(url);
    assert.equal((await bare.evaluate(look)).waits, true);
    // (A page without scripts takes no waitForFunction: it is asked again and again.)
    for (let tries = 0; !(await bare.evaluate(look)).visible; tries += 1) {
      assert.ok(tries < 100, 'the lesson stays unseen');
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.match(await bare.textContent('#status'), /Loading/);
  } finally {
    await browser.close();
    server.close();
  }
});
