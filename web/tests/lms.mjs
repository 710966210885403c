// The SCORM package's tests (channels.test.mjs runs them, with the package it made): in a
// test LMS in Chromium, the package unzipped beside an LMS page that
// lends its frame the API of scorm-again (its Scorm12API as window.API) and logs every call.
// The SCO initialises, is incomplete at the start and halfway, keeps the location at each
// step, is completed after the whole lesson; left, it suspends, commits and finishes; opened
// again with cmi.core.entry "resume" it starts at its step. Without an API, or with one that
// refuses it, it is the plain page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { chromium } from 'playwright-core';

import { STEPS } from '../scorm.js';
import { canvasPixels, pixelDifference, recorderShots } from './harness.mjs';
import { temporary } from './hosts.mjs';

const WEB_DIR = join(dirname(fileURLToPath(import.meta.url)), '..');
const WHOLE_RUN = [
  ...[1, 2, 3].flatMap(() => [['a'], ['a'], ['a'], ['1', 'Enter']]),
  ['a'],
  ['a'],
  ['a'],
  ['2', 'Enter'],
];

// The LMS: ?api=scorm-again (the default), none, refusing (LMSInitialize answers "false");
// entry, location and status are what it holds of an earlier session.
const LMS_PAGE = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A test LMS</title>
<script src="scorm12.js"></script><script src="lms.js"></script></head>
<body><iframe id="sco" title="規格の紙" width="900" height="700"></iframe></body></html>`;
const LMS_SCRIPT = `
const asked = new URLSearchParams(location.search);
window.lmsLog = [];
const kind = asked.get('api') ?? 'scorm-again';
if (kind !== 'none') {
  const api = new Scorm12API({ logLevel: 5 });
  const core = {};
  for (const name of ['entry', 'lesson_location', 'lesson_status'])
    if (asked.has(name)) core[name] = asked.get(name);
  if (Object.keys(core).length > 0) api.loadFromJSON({ core });
  if (kind === 'refusing') api.LMSInitialize = () => 'false';
  for (const name of ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit']) {
    const call = api[name].bind(api);
    api[name] = (...args) => {
      const answer = call(...args);
      window.lmsLog.push([name, ...args, String(answer)]);
      return answer;
    };
  }
  window.API = api;
}
addEventListener('DOMContentLoaded', () => {
  document.getElementById('sco').src = 'sco/index.html';
});
`;

// A page that does not name its reads' steps itself (window.kikaku.step) has them named here:
// on the path from the title on which every menu goes on, the nth read is the nth step.
function nameSteps(steps) {
  if (!location.pathname.endsWith('/sco/index.html')) return;
  let watch;
  Object.defineProperty(window, 'kikaku', {
    configurable: true,
    get: () => watch,
    set(value) {
      watch = value;
      if ('step' in value) return;
      let reads = value.reads;
      Object.defineProperty(value, 'reads', {
        enumerable: true,
        get: () => reads,
        set(n) {
          reads = n;
          if (n > 0) {
            const step = steps[n - 1] ?? '';
            window.dispatchEvent(new CustomEvent('kikaku:step', { detail: { step } }));
          }
        },
      });
    },
  });
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.xml': 'text/xml' };

// The tests, in a suite of their own; `channels()` gives the paths makeChannels() made.
export function lmsTests(channels) {
  describe('the SCORM package in a test LMS', () => {
    const script = (run) => run.map((keys) => keys.join(' ').replace('Enter', '<CR>')).join(' ');
    let shots;
    let root;
    let server;
    let origin;
    before(async () => {
      shots = recorderShots(script(WHOLE_RUN));
      root = temporary('lms');
      const made = channels();
      mkdirSync(join(root, 'sco'));
      execFileSync('unzip', ['-q', made.scorm, '-d', join(root, 'sco')]);
      writeFileSync(join(root, 'lms.html'), LMS_PAGE);
      writeFileSync(join(root, 'lms.js'), LMS_SCRIPT);
      copyFileSync(
        join(WEB_DIR, 'node_modules/scorm-again/dist/scorm12.js'),
        join(root, 'scorm12.js'),
      );
      // The LMS and its SCO share an origin, as SCORM 1.2 needs.
      server = createServer((request, response) => {
        const path = normalize(new URL(request.url, 'http://x').pathname).slice(1);
        try {
          const body = readFileSync(join(root, path));
          response.writeHead(200, {
            'Content-Type': TYPES[extname(path)] ?? 'application/octet-stream',
          });
          response.end(body);
        } catch {
          response.writeHead(404).end();
        }
      });
      await new Promise((done) => server.listen(0, '127.0.0.1', done));
      origin = `http://127.0.0.1:${server.address().port}`;
    });
    after(() => {
      server?.close();
      rmSync(root, { recursive: true, force: true });
    });

    // The LMS page opened with `query`; the SCO's frame once its program has loaded.
    async function openLms(query = '') {
      const browser = await chromium.launch({
        executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {
          encoding: 'utf8',
        }).trim(),
        headless: true,
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'],
      });
      const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
      const foreign = [];
      await context.route('**/*', (route) => {
        if (route.request().url().startsWith(origin)) return route.continue();
        foreign.push(route.request().url());
        return route.abort();
      });
      await context.addInitScript(nameSteps, STEPS);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      await page.goto(`${origin}/lms.html${query}`);
      // The SCO's frame, whatever fragment it has been given.
      await page.waitForFunction(() => document.getElementById('sco').src !== '');
      const sco = await (await page.waitForSelector('#sco')).contentFrame();
      await sco.waitForFunction(() => window.kikaku && window.kikaku.state !== 'loading', null, {
        timeout: 20000,
      });
      // In a frame the lesson takes the keyboard once clicked.
      await sco.click('#stage');
      for (let i = 0; i < 3; i += 1) await page.keyboard.press('Control+F12');
      const log = () => page.evaluate(() => window.lmsLog);
      const held = (element) =>
        page.evaluate((e) => (window.API ? window.API.cmi.core[e] : null), element);
      // The SCO's frame is left, as an LMS closes it; `finishes` when the SCO is to finish.
      const leave = async ({ finishes = true } = {}) => {
        await page.evaluate(() => {
          document.getElementById('sco').src = 'about:blank';
        });
        await page.waitForFunction(
          (finish) =>
            document.getElementById('sco').contentWindow.location.href === 'about:blank' &&
            (!finish || window.lmsLog.some(([name]) => name === 'LMSFinish')),
          finishes,
          { timeout: 10000 },
        );
      };
      const close = () => browser.close();
      return { page, sco, log, held, leave, foreign, errors, close };
    }

    const waitRead = (sco, read, after = null) =>
      sco.waitForFunction(
        ([n, waits]) =>
          window.kikaku.state === 'waiting' &&
          window.kikaku.reads === n &&
          (waits === null || window.kikaku.waits > waits),
        [read, after],
        { timeout: 20000 },
      );

    // Answers reads `from` to `to` (1-based) of the whole run; with `shots`, checks each read's
    // pixels.
    async function play(lms, from, to, shots = null) {
      for (let read = from; read <= to; read += 1) {
        await waitRead(lms.sco, read);
        if (shots) {
          const difference = pixelDifference(
            await canvasPixels(lms.sco),
            shots[read - 1],
            `sco-${read}`,
          );
          assert.equal(difference, null, `read ${read}: ${difference}`);
        }
        const keys = WHOLE_RUN[read - 1];
        for (const [at, key] of keys.entries()) {
          const waits = await lms.sco.evaluate(() => window.kikaku.waits);
          await lms.page.keyboard.press(key);
          if (at + 1 < keys.length) await waitRead(lms.sco, read, waits);
        }
      }
    }

    const setsOf = (log, element) =>
      log
        .filter(([name, e]) => name === 'LMSSetValue' && e === element)
        .map(([, , value]) => value);
    const expectClean = (lms) => {
      assert.deepEqual(lms.errors, [], 'no error on the page');
      assert.deepEqual(lms.foreign, [], 'no request off the LMS');
    };

    test('the whole lesson in an LMS: initialised, incomplete halfway, the location at each step, then completed', async () => {
      const lms = await openLms();
      try {
        await play(lms, 1, 8, shots);
        await waitRead(lms.sco, 9);
        let log = await lms.log();
        assert.deepEqual(log[0].slice(0, 1), ['LMSInitialize']);
        assert.equal(log[0].at(-1), 'true');
        assert.equal(setsOf(log, 'cmi.core.lesson_status')[0], 'incomplete');
        assert.equal(await lms.held('lesson_status'), 'incomplete', 'incomplete halfway');
        assert.equal(await lms.held('lesson_location'), 'A5-turn');
        await play(lms, 9, 16, shots);
        await lms.sco.waitForFunction(() => window.kikaku.state === 'ended', null, {
          timeout: 20000,
        });
        assert.equal(await lms.held('lesson_status'), 'completed');
        await lms.leave();
        log = await lms.log();
        assert.deepEqual(setsOf(log, 'cmi.core.lesson_location'), STEPS);
        assert.deepEqual(setsOf(log, 'cmi.core.lesson_status'), ['incomplete', 'completed']);
        assert.deepEqual(setsOf(log, 'cmi.core.exit'), ['']);
        assert.deepEqual(
          log.slice(-2).map(([name, , answer]) => [name, answer]),
          [
            ['LMSCommit', 'true'],
            ['LMSFinish', 'true'],
          ],
        );
        assert.ok(
          log.every((call) => call.at(-1) !== 'false'),
          'every call taken',
        );
        expectClean(lms);
      } finally {
        await lms.close();
      }
    });

    test('left halfway it suspends and finishes; opened again to resume, it starts at its step', async () => {
      const first = await openLms();
      try {
        await play(first, 1, 5);
        await waitRead(first.sco, 6);
        await first.leave();
        const log = await first.log();
        assert.deepEqual(setsOf(log, 'cmi.core.lesson_location'), STEPS.slice(0, 6));
        assert.deepEqual(setsOf(log, 'cmi.core.exit'), ['suspend']);
        assert.equal(await first.held('lesson_status'), 'incomplete');
        assert.deepEqual(
          log.slice(-3).map(([name]) => name),
          ['LMSSetValue', 'LMSCommit', 'LMSFinish'],
        );
        expectClean(first);
      } finally {
        await first.close();
      }
      const again = await openLms(
        '?entry=resume&lesson_location=A4-slide&lesson_status=incomplete',
      );
      try {
        assert.equal(await again.sco.evaluate(() => location.hash), '#A4-slide');
        // A page that names its steps starts there; its first read is A4-slide's.
        const naming = await again.sco.evaluate(() => 'step' in window.kikaku);
        if (naming) {
          const at = (step) =>
            again.sco.waitForFunction(
              (name) => window.kikaku.state === 'waiting' && window.kikaku.step === name,
              step,
            );
          await at('A4-slide');
          const pixels = pixelDifference(await canvasPixels(again.sco), shots[5], 'resumed-6');
          assert.equal(pixels, null, `A4-slide resumed: ${pixels}`);
          // It goes on from there, and the LMS hears the next step.
          await again.page.keyboard.press('a');
          await at('A4-enlarge');
          assert.equal(await again.held('lesson_location'), 'A4-enlarge');
        }
        assert.notEqual(await again.held('lesson_status'), 'completed');
        expectClean(again);
      } finally {
        await again.close();
      }
    });

    // The plain page, from the title: no API, one that refuses LMSInitialize, an unknown
    // location, a location without resume.
    const plain = [
      { query: '?api=none', why: 'no API' },
      { query: '?api=refusing', why: 'an API that refuses LMSInitialize', reports: false },
      { query: '?entry=resume&lesson_location=A9-fold', why: 'an unknown location' },
      { query: '?entry=ab-initio&lesson_location=A5-turn', why: 'a location without resume' },
    ];
    for (const { query, why, reports = true } of plain) {
      test(`with ${why} the SCO is the plain page from the title`, async () => {
        const lms = await openLms(query);
        try {
          assert.equal(await lms.sco.evaluate(() => location.hash), '');
          await play(lms, 1, 1, shots);
          await waitRead(lms.sco, 2);
          assert.equal(pixelDifference(await canvasPixels(lms.sco), shots[1], 'plain-2'), null);
          await lms.leave({ finishes: reports && query !== '?api=none' });
          const log = await lms.log();
          if (!reports || query === '?api=none')
            assert.deepEqual(
              log.filter(([name]) => name !== 'LMSInitialize'),
              [],
              'nothing reported',
            );
          else assert.notEqual(await lms.held('lesson_status'), 'completed');
          expectClean(lms);
        } finally {
          await lms.close();
        }
      });
    }
  });
}
