// How the page is delivered: a release on a static host whatever its caching headers, a
// year on every file among them (a returning visitor ends on the new build, never a mix,
// and offline too; a page left open keeps its own build; a release half uploaded is not
// taken for the new build), a first visit that downloads kikaku.wasm once, and a load that
// fails (a file cut off, missing or of another version) that says so and retries, in
// Chromium, Firefox and WebKit; in Chromium alone, addresses the page does not have and the
// progress on a slow link.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { ENGINES, openEngine, waitFor } from './harness.mjs';
import {
  buildShown,
  cacheOf,
  fileOf,
  host,
  launchChromium,
  makeBuild,
  publish,
  shownBuild,
  temporary,
  wasmSize,
} from './hosts.mjs';

const A_YEAR = 'max-age=31536000';

// A fresh folder served by `host` (with `options`) and a Chromium of its own; `close` takes
// all three down.
async function hosted(options) {
  const dir = temporary('host');
  const site = await host(dir, options);
  const browser = await launchChromium();
  const close = async () => {
    await browser.close();
    await site.close();
    rmSync(dir, { recursive: true, force: true });
  };
  return { dir, site, browser, close };
}

let builds;
before(() => {
  builds = { A: makeBuild('A', 10), B: makeBuild('B', 1000) };
});
after(() => {
  for (const dir of Object.values(builds)) rmSync(dir, { recursive: true, force: true });
});

const expected = (marker) => ({
  page: marker,
  style: marker,
  program: marker,
  wasm: wasmSize(builds[marker]),
});

// How many times the host sent the whole kikaku.wasm of `build`.
const wasmDownloads = (site, build) =>
  site.log.filter(
    ({ path, status }) => basename(path) === basename(fileOf(build, 'kikaku.wasm')) && status === 200,
  ).length;

// Each test has a browser and a host of its own: they run side by side.
describe('delivery in Chromium', { concurrency: true }, () => {
  const HOSTS = [
    ['max-age of a year on every file', () => A_YEAR],
    ['no-cache on HTML only', (path) => (path.endsWith('.html') ? 'no-cache' : null)],
  ];


  // Until the page's worker is `cache`'s and has nothing installing or waiting.
  function workerOf(page, cache) {
    return page.waitForFunction(
      async (name) => {
        const registration = await navigator.serviceWorker.getRegistration();
        return (
          navigator.serviceWorker.controller !== null &&
          registration?.active?.state === 'activated' &&
          registration?.installing === null &&
          registration?.waiting === null &&
          (await caches.has(name))
        );
      },
      cache,
      { timeout: 20000, polling: 100 },
    );
  }

  for (const [name, cacheControl] of HOSTS) {
    test(`a release on a host that sends ${name}: one build at every load, the new one from the next`, async () => {
      const { dir, site, browser, close } = await hosted({ cacheControl });
      try {
        publish(builds.A, dir);
        // The first visit, in a tab left open while B is published.
        const old = await browser.context.newPage();
        await old.goto(site.url);
        await waitFor(old, 'waiting', { reads: 1 });
        await workerOf(old, cacheOf(builds.A));
        assert.deepEqual(await buildShown(old), expected('A'));
        assert.equal(wasmDownloads(site, builds.A), 1, 'the first visit downloads kikaku.wasm once');
        const page = await browser.context.newPage();
        await page.goto(site.url);
        await waitFor(page, 'waiting', { reads: 1 });
        assert.deepEqual(await buildShown(page), expected('A'));
        publish(builds.B, dir);

        // The visit after the release: still one whole build; meanwhile B's worker installs.
        await page.goto(site.url);
        await waitFor(page, 'waiting', { reads: 1 });
        const during = await buildShown(page);
        const whole = [expected('A'), expected('B')].map((build) => JSON.stringify(build));
        const seen = JSON.stringify(during);
        assert.ok(whole.includes(seen), `one build, not ${seen}`);
        await workerOf(page, cacheOf(builds.B));

        // The next load is B, and so is a load without the network.
        await page.goto(site.url);
        await waitFor(page, 'waiting', { reads: 1 });
        assert.deepEqual(await buildShown(page), expected('B'));
        await browser.context.setOffline(true);
        await page.reload();
        await waitFor(page, 'waiting', { reads: 1 });
        assert.deepEqual(await buildShown(page), expected('B'));
        await page.keyboard.press('a');
        await waitFor(page, 'waiting', { reads: 2 });

        // The tab left open still gets build A's files, from A's cache.
        const program = basename(fileOf(builds.A, 'kikaku.js'));
        const fetched = await old.evaluate(async (name) => (await fetch(name)).text(), program);
        assert.match(fetched, /window\.kikakuBuild = 'A'/);
        await browser.context.setOffline(false);
        await old.close();
        // Once no page of A is left, a load drops A's cache.
        await page.goto(site.url);
        await waitFor(page, 'waiting', { reads: 1 });
        await page.waitForFunction(async (a) => !(await caches.has(a)), cacheOf(builds.A), {
          polling: 100,
        });
        assert.deepEqual(browser.errors, []);
      } finally {
        await close();
      }
    });
  }

  test('under the worker an address the page does not have gets the server’s answer', async () => {
    const { dir, site, browser, close } = await hosted();
    try {
      publish(builds.A, dir);
      const page = await browser.context.newPage();
      await page.goto(site.url);
      await workerOf(page, cacheOf(builds.A));
      const cases = [
        ['no/such/page', 404],
        ['index.html/x', 404],
        ['kikaku.js.map', 404],
        ['index.html?from=course', 200],
        ['?x', 200],
      ];
      for (const [path, status] of cases) {
        const response = await page.goto(site.url + path);
        assert.equal(response.status(), status, path);
      }
      await page.goto(`${site.url}index.html`);
      await waitFor(page, 'waiting', { reads: 1 });
    } finally {
      await close();
    }
  });

  test('while kikaku.wasm arrives the page shows how much of it has, over the picture', async () => {
    const dir = temporary('host');
    const site = await host(dir);
    // The host brings half of kikaku.wasm, then the rest once the page has shown that half.
    let release;
    const halfShown = new Promise((done) => {
      release = done;
    });
    site.faults.hold = (path) => (/\/kikaku\.[0-9a-f]+\.wasm$/.test(path) ? halfShown : null);
    const browser = await launchChromium();
    try {
      publish(builds.A, dir);
      const page = await browser.context.newPage();
      await page.goto(site.url, { waitUntil: 'commit' });
      const total = wasmSize(builds.A);
      // Part of it: the bar and the kilobytes say so, the words once.
      const shown = await page.waitForFunction(
        (size) => {
          const { received } = window.kikaku?.wasm ?? {};
          const bar = document.querySelector('#status progress');
          if (!(received > 0 && received < size && bar)) return null;
          const text = document.getElementById('status').textContent;
          return { value: bar.value, max: bar.max, text };
        },
        total,
        { polling: 50, timeout: 20000 },
      );
      const { value, max, text } = await shown.jsonValue();
      release();
      assert.ok(value > 0 && value < total, `the bar at ${value} of ${total}`);
      assert.equal(max, total);
      const kb = (bytes) => Math.round(bytes / 1024);
      assert.match(text, new RegExp(`^読み込み中… Loading… +\\d+ / ${kb(total)} KB$`));
      await waitFor(page, 'waiting', { reads: 1 });
      assert.equal(await page.evaluate(() => window.kikaku.wasm.received), total);
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
      await site.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });

  // What goes wrong with kikaku.wasm as the page fetches it, and how it is put right.
  const FAULTS = [
    {
      what: 'missing (404)',
      answer: (route, dir) => {
        rmSync(fileOf(dir, 'kikaku.wasm'));
        return route.continue();
      },
      mend: (dir) => publish(builds.A, dir),
      says: [/HTTP 404/, /HTTP 404/],
    },
    {
      what: 'cut off mid-download',
      answer: (route, dir, site) => {
        site.faults.drop = (path) => path.endsWith('.wasm');
        return route.continue();
      },
      mend: (dir, site) => (site.faults.drop = () => false),
      says: [/ネットワーク/, /Check the network/],
    },
    {
      what: 'of another build',
      answer: (route) =>
        route.fulfill({
          contentType: 'application/wasm',
          body: readFileSync(fileOf(builds.B, 'kikaku.wasm')),
        }),
      mend: () => {},
      says: [/版が合いません/, /two versions: kikaku.wasm is not this version's/],
    },
    {
      what: 'that is no program',
      answer: (route) =>
        route.fulfill({ contentType: 'application/wasm', body: Buffer.alloc(wasmSize(builds.A)) }),
      mend: () => {},
      says: [/版が合いません/, /two versions: kikaku.wasm is not this version's/],
    },
  ];

  for (const { what, answer, mend, says } of FAULTS) {
    test(`a kikaku.wasm ${what} is told in both languages, and Try again loads the lesson once it is mended`, async () => {
      const { dir, site, browser, close } = await hosted();
      try {
        publish(builds.A, dir);
        const page = await browser.context.newPage();
        await page.route('**/kikaku.*.wasm', (route) => answer(route, dir, site), { times: 1 });
        await page.goto(site.url);
        await waitFor(page, 'failed');
        const [japanese, english] = await page.evaluate(() =>
          ['ja', 'en'].map(
            (lang) => document.querySelector(`#status > span > [lang="${lang}"]`).textContent,
          ),
        );
        assert.match(japanese, says[0]);
        assert.match(english, says[1]);
        assert.match(await page.textContent('#retry'), /もう一度試す\s+Try again/);
        mend(dir, site);
        await page.click('#retry');
        await waitFor(page, 'waiting', { reads: 1 });
        assert.deepEqual(await buildShown(page), expected('A'));
        assert.deepEqual(browser.errors, []);
      } finally {
        await close();
      }
    });
  }
});

// Writes `bytes` over the file at `path`, as an upload does, its compressed copies gone.
function overwrite(path, bytes) {
  writeFileSync(path, bytes);
  for (const copy of ['.gz', '.br']) rmSync(path + copy, { force: true });
}

// In a session of openEngine: `fn(arg)` (which may be async) until it is true, or fails.
async function eventually(s, fn, arg, what, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await s.evaluate(fn, arg).catch(() => false)) return;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error(`${s.engine}: waited in vain for ${what}`);
}

// In a page: whether its worker is `cache`'s, with nothing installing or waiting.
async function workerIs(cache) {
  const registration = await navigator.serviceWorker.getRegistration();
  return (
    navigator.serviceWorker.controller !== null &&
    registration?.active != null &&
    registration.installing === null &&
    registration.waiting === null &&
    (await caches.has(cache))
  );
}

// In a page: asks for its worker's update, and resolves to what became of a new worker
// ('redundant' when it failed to install), or null when there was none.
async function updateWorker() {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  const worker = registration.installing;
  if (!worker) return null;
  return new Promise((done) => {
    const settled = () => {
      if (['redundant', 'installed', 'activated'].includes(worker.state)) done(worker.state);
    };
    worker.addEventListener('statechange', settled);
    settled();
  });
}

const reading = (s, reads = 1) =>
  s.until(
    (n) => window.kikaku?.state === 'waiting' && window.kikaku.reads === n,
    reads,
    `read ${reads}`,
  );

// What the status over the picture says, [Japanese, English].
const told = () =>
  ['ja', 'en'].map(
    (lang) => document.querySelector(`#status > span > [lang="${lang}"]`)?.textContent ?? '',
  );

describe('a release on a host that keeps every file a year', () => {
  for (const engine of ENGINES) {
    test(`in ${engine}: one build at every load; a release half uploaded is not taken; the new one whole from the next load, and offline`, async () => {
      const dir = temporary('host');
      const site = await host(dir, { cacheControl: () => A_YEAR });
      let s;
      try {
        publish(builds.A, dir);
        s = await openEngine(engine, { url: site.url });
        await reading(s);
        await eventually(s, workerIs, cacheOf(builds.A), "A's worker");
        assert.deepEqual(await s.evaluate(shownBuild), expected('A'));
        assert.equal(wasmDownloads(site, builds.A), 1, 'the first visit downloads kikaku.wasm once');

        // B, with a file of the wrong content under its name: its worker does not install.
        publish(builds.B, dir);
        const moduleFile = fileOf(dir, 'page.js');
        const right = readFileSync(moduleFile);
        overwrite(moduleFile, Buffer.concat([right, Buffer.from('/* not this build */')]));
        await s.reload();
        await reading(s);
        assert.deepEqual(await s.evaluate(shownBuild), expected('A'));
        assert.equal(await s.evaluate(updateWorker), 'redundant');
        assert.equal(await s.evaluate((b) => caches.has(b), cacheOf(builds.B)), false);
        await s.reload();
        await reading(s);
        assert.deepEqual(await s.evaluate(shownBuild), expected('A'));

        // The upload completes: B's worker installs, and the next load is B, offline too.
        overwrite(moduleFile, right);
        assert.notEqual(await s.evaluate(updateWorker), 'redundant');
        await eventually(s, workerIs, cacheOf(builds.B), "B's worker");
        await s.reload();
        await reading(s);
        assert.deepEqual(await s.evaluate(shownBuild), expected('B'));
        site.offline();
        await s.reload();
        await reading(s);
        assert.deepEqual(await s.evaluate(shownBuild), expected('B'));
      } finally {
        await s?.close();
        await site.close();
        rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

// Faults of a first visit: each breaks a file of build A in the host's folder, and mends it.
const cutOff = (name) => ({
  break: (dir, site) => {
    const path = basename(fileOf(dir, name));
    site.faults.drop = (requested) => basename(requested) === path;
  },
  mend: (dir, site) => (site.faults.drop = () => false),
});
const BOOT_SAYS = [/接続が切れた/, /could not be loaded: the connection dropped/];
const NETWORK_SAYS = (name) => [/ネットワークを確かめて/, new RegExp(`${name} could not be loaded`)];
const FIRST_VISIT_FAULTS = [
  { what: 'page.js cut off', ...cutOff('page.js'), says: BOOT_SAYS },
  { what: 'kikaku.js cut off', ...cutOff('kikaku.js'), says: NETWORK_SAYS('kikaku.js') },
  { what: 'kikaku.wasm cut off', ...cutOff('kikaku.wasm'), says: NETWORK_SAYS('kikaku.wasm') },
  {
    what: 'kikaku.js of another build under its name',
    break: (dir) => overwrite(fileOf(dir, 'kikaku.js'), readFileSync(fileOf(builds.B, 'kikaku.js'))),
    mend: (dir) => publish(builds.A, dir),
    says: [/版が合いません/, /two versions: kikaku.js is not this version's/],
  },
  {
    what: 'kikaku.js not uploaded yet',
    break: (dir) => rmSync(fileOf(dir, 'kikaku.js')),
    mend: (dir) => publish(builds.A, dir),
    says: [/HTTP 404/, /HTTP 404\): the page's files are of two versions/],
  },
];

describe('a first visit whose load fails', () => {
  for (const engine of ENGINES) {
    test(`in ${engine}: each file cut off, missing or of another version is told in both languages, and Try again loads the lesson once it is mended`, async () => {
      const dir = temporary('host');
      const site = await host(dir, { cacheControl: () => A_YEAR });
      let s;
      try {
        for (const [index, fault] of FIRST_VISIT_FAULTS.entries()) {
          // A folder of its own for each: no worker of an earlier one answers for it.
          const folder = join(dir, `visit-${index}`);
          mkdirSync(folder);
          publish(builds.A, folder);
          fault.break(folder, site);
          const url = `${site.url}visit-${index}/`;
          if (s) await s.visit(url);
          else s = await openEngine(engine, { url });
          await s.until(() => window.kikaku?.state === 'failed', null, `${fault.what}: failed`);
          const [japanese, english] = await s.evaluate(told);
          assert.match(japanese, fault.says[0], fault.what);
          assert.match(english, fault.says[1], fault.what);
          assert.match(await s.evaluate(() => document.getElementById('retry').textContent), /もう一度試す\s+Try again/);
          fault.mend(folder, site);
          await s.click('#retry');
          await reading(s);
          assert.deepEqual(await s.evaluate(shownBuild), expected('A'), fault.what);
        }
      } finally {
        await s?.close();
        await site.close();
        rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});
