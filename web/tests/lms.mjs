// The SCORM package's tests (channels.test.mjs runs them, with the package it made): in a
// test LMS in Chromium, the package unzipped beside an LMS page that lends its frame an API
// and logs every call: scorm-again's Scorm12API, as lenient as most LMSs, or the strict one
// of strict_lms.mjs, which holds the SCO to SCORM 1.2's letter (there no call may fail).
// The SCO initialises, is incomplete at the start and halfway, keeps the location at each
// step and the steps shown, is completed after the whole lesson and not after a jump to the
// last sheet; left, it suspends, commits and finishes; opened again with cmi.core.entry
// "resume" it starts at its step, and otherwise at the title whatever the browser's storage
// remembers; a language chosen in it switches in place, the session open. Without an API, or
// with one that refuses it, it is the plain page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { chromium } from 'playwright-core';

import { STEPS, canvasPixels, pixelDifference, recorderShots } from './harness.mjs';
import { temporary } from './hosts.mjs';

const TESTS_DIR = dirname(fileURLToPath(import.meta.url));
const WEB_DIR = join(TESTS_DIR, '..');
const WHOLE_RUN = [
  ...[1, 2, 3].flatMap(() => [['a'], ['a'], ['a'], ['1', 'Enter']]),
  ['a'],
  ['a'],
  ['a'],
  ['2', 'Enter'],
];
// The LMSs a SCO meets in the tests, both kinds of API.
const LMSS = ['scorm-again', 'strict'];

// The LMS: ?api=scorm-again (the default), strict, none, refusing (LMSInitialize answers
// "false"); entry, lesson_location, lesson_status and suspend_data are what it holds of an
// earlier session, language the student's preference; sco_query follows the SCO's launch
// address ('?lang=ko'). With ?launch=popup it opens the SCO in a frame of a popup window, as many
// LMSs launch one.
const LMS_PAGE = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A test LMS</title>
<script src="scorm12.js"></script><script type="module" src="lms.js"></script></head>
<body><iframe id="sco" title="規格の紙" width="900" height="700"></iframe></body></html>`;
const LMS_SCRIPT = `
import { StrictLms } from './strict_lms.mjs';

const asked = new URLSearchParams(location.search);
window.lmsLog = [];
window.lmsFaults = () => [];
const kind = asked.get('api') ?? 'scorm-again';
const core = {};
for (const name of ['entry', 'lesson_location', 'lesson_status'])
  if (asked.has(name)) core[name] = asked.get(name);
const suspended = asked.get('suspend_data');
const language = asked.get('language');
let api = null;
if (kind === 'strict') {
  const held = {};
  for (const [name, value] of Object.entries(core)) held['cmi.core.' + name] = value;
  if (suspended !== null) held['cmi.suspend_data'] = suspended;
  if (language !== null) held['cmi.student_preference.language'] = language;
  api = new StrictLms(held);
  window.lmsHeld = (element) => api.values[element];
  window.lmsFaults = () => api.faults;
} else if (kind !== 'none') {
  api = new Scorm12API({ logLevel: 5 });
  const held = { core };
  if (suspended !== null) held.suspend_data = suspended;
  if (language !== null) held.student_preference = { language };
  api.loadFromJSON(held);
  if (kind === 'refusing') api.LMSInitialize = () => 'false';
  window.lmsHeld = (element) => element.split('.').slice(1).reduce((at, key) => at[key], api.cmi);
}
if (api !== null) {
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
  if (asked.get('launch') === 'popup') window.open('launch.html', 'sco', 'width=960,height=760');
  else document.getElementById('sco').src = 'sco/index.html' + (asked.get('sco_query') ?? '');
});
`;
const LAUNCH_PAGE = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>The SCO</title>
</head><body><iframe id="sco" title="規格の紙" width="900" height="700" src="sco/index.html">
</iframe></body></html>`;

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

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.xml': 'text/xml',
};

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
      writeFileSync(join(root, 'launch.html'), LAUNCH_PAGE);
      copyFileSync(
        join(WEB_DIR, 'node_modules/scorm-again/dist/scorm12.js'),
        join(root, 'scorm12.js'),
      );
      copyFileSync(join(TESTS_DIR, 'strict_lms.mjs'), join(root, 'strict_lms.mjs'));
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

    // The LMS page opened with `query`; the SCO's frame once its program has loaded. With
    // `stored`, the browser's storage remembers that step, as the plain page leaves it; with
    // `storedLanguage`, that language chosen on the plain page.
    async function openLms(query = '', { stored = null, storedLanguage = null } = {}) {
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
      if (stored !== null) {
        await context.addInitScript((step) => {
          if (location.pathname.endsWith('/lms.html')) localStorage.setItem('kikaku.step', step);
        }, stored);
      }
      if (storedLanguage !== null) {
        await context.addInitScript((language) => {
          if (location.pathname.endsWith('/lms.html'))
            localStorage.setItem('kikaku.lang', language);
        }, storedLanguage);
      }
      const errors = [];
      context.on('page', (opened) => {
        opened.on('pageerror', (error) => errors.push(error.message));
        opened.on('console', (message) => {
          if (message.type() === 'error') errors.push(message.text());
        });
      });
      const page = await context.newPage();
      // The page that frames the SCO: the LMS's own, or the popup it opens.
      const popup = query.includes('launch=popup') ? context.waitForEvent('page') : null;
      await page.goto(`${origin}/lms.html${query}`);
      const host = popup ? await popup : page;
      // The SCO's frame, whatever fragment it has been given.
      await host.waitForFunction(() => document.getElementById('sco')?.src);
      const sco = await (await host.waitForSelector('#sco')).contentFrame();
      await sco.waitForFunction(() => window.kikaku && window.kikaku.state !== 'loading', null, {
        timeout: 20000,
      });
      // What the page offered at its start: input, the click below too, withdraws it.
      const offered = await sco.evaluate(() => !document.getElementById('resume').hidden);
      // In a frame the lesson takes the keyboard once clicked.
      await sco.click('#stage');
      for (let i = 0; i < 3; i += 1) await host.keyboard.press('Control+F12');
      const log = () => page.evaluate(() => window.lmsLog);
      const held = (element) =>
        page.evaluate((e) => (window.API ? window.lmsHeld(e) : null), element);
      const faults = () => page.evaluate(() => window.lmsFaults());
      // The SCO's frame is left, as an LMS closes it; `finishes` when the SCO is to finish.
      const leave = async ({ finishes = true } = {}) => {
        await host.evaluate(() => {
          document.getElementById('sco').src = 'about:blank';
        });
        await host.waitForFunction(
          () => document.getElementById('sco').contentWindow.location.href === 'about:blank',
        );
        if (finishes) {
          await page.waitForFunction(
            () => window.lmsLog.some(([name]) => name === 'LMSFinish'),
            null,
            { timeout: 10000 },
          );
        }
      };
      const close = () => browser.close();
      // `page` takes the keys: the page that frames the SCO.
      return { page: host, sco, offered, log, held, faults, leave, foreign, errors, close };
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
    const expectClean = async (lms) => {
      assert.deepEqual(lms.errors, [], 'no error on the page');
      assert.deepEqual(lms.foreign, [], 'no request off the LMS');
      assert.deepEqual(await lms.faults(), [], 'no call the LMS refused');
    };
    // The read at `step` waits.
    const atStep = (sco, step) =>
      sco.waitForFunction(
        (name) => window.kikaku.state === 'waiting' && window.kikaku.step === name,
        step,
        { timeout: 20000 },
      );

    for (const api of LMSS) {
      test(`the whole lesson in an LMS (${api}): initialised, incomplete halfway, the location and the steps shown at each step, then completed`, async () => {
        const lms = await openLms(`?api=${api}`);
        try {
          await play(lms, 1, 8, shots);
          await waitRead(lms.sco, 9);
          let log = await lms.log();
          assert.deepEqual(log[0].slice(0, 1), ['LMSInitialize']);
          assert.equal(log[0].at(-1), 'true');
          assert.equal(setsOf(log, 'cmi.core.lesson_status')[0], 'incomplete');
          assert.equal(await lms.held('cmi.core.lesson_status'), 'incomplete', 'halfway');
          assert.equal(await lms.held('cmi.core.lesson_location'), 'A5-turn');
          assert.equal(await lms.held('cmi.suspend_data'), STEPS.slice(0, 9).join(','));
          await play(lms, 9, 16, shots);
          await lms.sco.waitForFunction(() => window.kikaku.state === 'ended', null, {
            timeout: 20000,
          });
          assert.equal(await lms.held('cmi.core.lesson_status'), 'completed');
          await lms.leave();
          log = await lms.log();
          assert.deepEqual(setsOf(log, 'cmi.core.lesson_location'), STEPS);
          assert.deepEqual(setsOf(log, 'cmi.core.lesson_status'), ['incomplete', 'completed']);
          assert.equal(setsOf(log, 'cmi.suspend_data').at(-1), STEPS.join(','));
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
          await expectClean(lms);
        } finally {
          await lms.close();
        }
      });

      test(`left halfway in an LMS (${api}) it suspends and finishes; opened again to resume, it starts at its step`, async () => {
        const first = await openLms(`?api=${api}`);
        try {
          await play(first, 1, 5);
          await waitRead(first.sco, 6);
          await first.leave();
          const log = await first.log();
          assert.deepEqual(setsOf(log, 'cmi.core.lesson_location'), STEPS.slice(0, 6));
          assert.deepEqual(setsOf(log, 'cmi.core.exit'), ['suspend']);
          assert.equal(await first.held('cmi.core.lesson_status'), 'incomplete');
          assert.deepEqual(
            log.slice(-3).map(([name]) => name),
            ['LMSSetValue', 'LMSCommit', 'LMSFinish'],
          );
          await expectClean(first);
        } finally {
          await first.close();
        }
        // The browser remembers another place: the LMS's decides.
        const again = await openLms(
          `?api=${api}&entry=resume&lesson_location=A4-slide&lesson_status=incomplete` +
            `&suspend_data=${STEPS.slice(0, 6).join(',')}`,
          { stored: 'A5-turn' },
        );
        try {
          assert.equal(await again.sco.evaluate(() => location.hash), '#A4-slide');
          assert.equal(again.offered, false, 'no offer to go on from the storage');
          await atStep(again.sco, 'A4-slide');
          const pixels = pixelDifference(await canvasPixels(again.sco), shots[5], 'resumed-6');
          assert.equal(pixels, null, `A4-slide resumed: ${pixels}`);
          // It goes on from there, and the LMS hears the next step.
          await again.page.keyboard.press('a');
          await atStep(again.sco, 'A4-enlarge');
          assert.equal(await again.held('cmi.core.lesson_location'), 'A4-enlarge');
          assert.equal(await again.held('cmi.suspend_data'), STEPS.slice(0, 7).join(','));
          assert.notEqual(await again.held('cmi.core.lesson_status'), 'completed');
          await expectClean(again);
        } finally {
          await again.close();
        }
      });
    }

    // The browser's storage remembers where the plain page was (on a shared computer,
    // another student's place): a new attempt in an LMS starts at the title and offers
    // nothing; the plain page offers to go on from it.
    const fresh = [
      { query: '?api=strict', offers: false, why: 'a new attempt in an LMS' },
      {
        query: '?api=strict&entry=ab-initio&lesson_location=A4-turn',
        offers: false,
        why: 'a new attempt after one that stopped at A4-turn',
      },
      { query: '?api=none', offers: true, why: 'the plain page' },
    ];
    for (const { query, offers, why } of fresh) {
      test(`${why}: the title, ${offers ? 'with' : 'without'} the offer to go on from the storage`, async () => {
        const lms = await openLms(query, { stored: 'A4-turn' });
        try {
          assert.equal(await lms.sco.evaluate(() => location.hash), '');
          assert.equal(lms.offered, offers);
          await waitRead(lms.sco, 1);
          assert.equal(pixelDifference(await canvasPixels(lms.sco), shots[0], 'fresh-1'), null);
          await expectClean(lms);
        } finally {
          await lms.close();
        }
      });
    }

    test('A6 enlarging chosen in the chapters and one key: the final menu, and not completed', async () => {
      const lms = await openLms('?api=strict');
      try {
        await waitRead(lms.sco, 1);
        await lms.sco.selectOption('#chapters', 'A6-enlarge');
        await atStep(lms.sco, 'A6-enlarge');
        await lms.sco.click('#stage');
        await lms.page.keyboard.press('a');
        await atStep(lms.sco, 'final');
        assert.equal(await lms.held('cmi.core.lesson_status'), 'incomplete');
        assert.equal(await lms.held('cmi.suspend_data'), 'A3-turn,A6-enlarge,final');
        await lms.leave();
        assert.deepEqual(setsOf(await lms.log(), 'cmi.core.exit'), ['suspend']);
        await expectClean(lms);
      } finally {
        await lms.close();
      }
    });

    test('framed in a popup that the LMS opened, the SCO finds the LMS through the opener', async () => {
      const lms = await openLms('?api=strict&launch=popup');
      try {
        await play(lms, 1, 2);
        await waitRead(lms.sco, 3);
        assert.equal(await lms.held('cmi.core.lesson_location'), 'A3-enlarge');
        await lms.leave();
        assert.deepEqual(setsOf(await lms.log(), 'cmi.core.exit'), ['suspend']);
        await expectClean(lms);
      } finally {
        await lms.close();
      }
    });

    // The student's language: the LMS's preference over the language chosen on the plain
    // page (remembered), a language in the SCO's launch address over both; the pixels are
    // the recorder's in it.
    const preferences = [
      { query: '?api=strict&language=de-DE', shows: 'de', why: 'de-DE, strict' },
      { query: '?api=scorm-again&language=pt-BR', shows: 'pt_BR', why: 'pt-BR, scorm-again' },
      {
        query: '?api=strict&language=zh-CN&sco_query=%3Flang%3Dko',
        shows: 'ko',
        why: 'zh-CN, launched with ?lang=ko',
      },
      { query: '?api=strict&language=ar', shows: 'ru', why: 'one the page lacks' },
    ];
    for (const { query, shows, why } of preferences) {
      test(`the student's language in an LMS (${why}): ${shows}`, async () => {
        const lms = await openLms(query, { storedLanguage: 'ru' });
        try {
          await waitRead(lms.sco, 1);
          const [first] = recorderShots(script(WHOLE_RUN), { language: shows });
          const difference = pixelDifference(await canvasPixels(lms.sco), first, `sco-${shows}`);
          assert.equal(difference, null, difference ?? '');
          const seen = await lms.sco.evaluate(() => [
            document.getElementById('languages').value,
            document.getElementById('caption-en').lang,
          ]);
          assert.deepEqual(seen, [shows, shows.replace('_', '-')]);
          await lms.leave();
          await expectClean(lms);
        } finally {
          await lms.close();
        }
      });
    }

    // A language chosen in the SCO switches in place: the session goes on (no LMSFinish, no
    // reload), the steps shown are kept, and the LMS keeps the choice as the preference.
    test('a language chosen in an LMS (strict): the session stays open, the step and the steps shown kept', async () => {
      const lms = await openLms('?api=strict');
      try {
        await play(lms, 1, 2);
        await atStep(lms.sco, 'A3-enlarge');
        await lms.sco.evaluate(() => {
          window.sameDocument = true;
        });
        const runs = await lms.sco.evaluate(() => window.kikaku.runs);
        await lms.sco.selectOption('#languages', 'ko');
        await lms.sco.waitForFunction((before) => window.kikaku.runs > before, runs);
        await atStep(lms.sco, 'A3-enlarge');
        const ko = recorderShots(script(WHOLE_RUN.slice(0, 2)), {
          keysRunOut: true,
          language: 'ko',
        });
        const difference = pixelDifference(await canvasPixels(lms.sco), ko[2], 'sco-in-place-ko');
        assert.equal(difference, null, difference ?? '');
        assert.equal(await lms.sco.evaluate(() => window.sameDocument), true, 'not reloaded');
        assert.equal(await lms.sco.evaluate(() => location.search), '?lang=ko');
        const names = (await lms.log()).map(([name]) => name);
        assert.ok(!names.includes('LMSFinish'), 'the session is not finished');
        assert.equal(await lms.held('cmi.student_preference.language'), 'ko');
        assert.equal(await lms.held('cmi.suspend_data'), STEPS.slice(0, 3).join(','));
        // The lesson goes on in Korean, and the LMS still hears it.
        await lms.sco.click('#stage');
        await lms.page.keyboard.press('a');
        await atStep(lms.sco, 'A3-menu');
        assert.equal(await lms.held('cmi.core.lesson_location'), 'A3-menu');
        assert.equal(await lms.held('cmi.suspend_data'), STEPS.slice(0, 4).join(','));
        await lms.leave();
        assert.deepEqual(setsOf(await lms.log(), 'cmi.core.exit'), ['suspend']);
        await expectClean(lms);
      } finally {
        await lms.close();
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
          else assert.notEqual(await lms.held('cmi.core.lesson_status'), 'completed');
          await expectClean(lms);
        } finally {
          await lms.close();
        }
      });
    }
  });
}
