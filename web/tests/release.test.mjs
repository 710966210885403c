// How the page is delivered, in headless Chromium: a release on a static host whatever its
// caching headers (a returning visitor ends on the new build, never a mix, and offline
// too; a page left open keeps its own build), addresses the page does not have, a first
// visit that downloads kikaku.wasm once, and a failed load that says so and retries.
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { waitFor } from './harness.mjs';
import {
  buildShown,
  cacheOf,
  host,
  launchChromium,
  makeBuild,
  publish,
  slowLink,
  temporary,
  wasmSize,
} from './hosts.mjs';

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

// Each test has a browser and a host of its own: they run side by side.
describe('delivery', { concurrency: true }, () => {
  const HOSTS = [
    ['max-age=600 on every file', () => 'max-age=600'],
    ['no-cache on HTML only', (path) => (path.endsWith('.html') ? 'no-cache' : null)],
  ];

  let builds;
  before(() => {
    builds = { A: makeBuild('A', 10), B: makeBuild('B', 1000) };
  });
  after(() => {
    for (const dir of Object.values(builds)) rmSync(dir, { recursive: true, force: true });
  });

  const expected = (marker) => ({ page: marker, program: marker, wasm: wasmSize(builds[marker]) });

  // Until the page's worker is `cache`'s and has nothing installing or waiting.
  function workerOf(page, cache) {
    return page.waitForFunction(
      async (name) => {
        const registration = await navigator.serviceWorker.getRegistration();
        return (
          navigator.serviceWorker.controller !== null &&
          registration?.active !== null &&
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
        const wasmDownloads = site.log.filter((r) => r.path === '/kikaku.wasm' && r.status === 200);
        assert.equal(wasmDownloads.length, 1, 'the first visit downloads kikaku.wasm once');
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
        const fetched = await old.evaluate(async () => (await fetch('kikaku.js')).text());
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

  test('on a slow link the page shows how much of kikaku.wasm has arrived, over the picture', async () => {
    const dir = temporary('host');
    const site = await host(dir);
    const link = await slowLink(new URL(site.url).port, {
      roundTripMs: 100,
      bytesPerSecond: 80000,
    });
    const browser = await launchChromium();
    try {
      publish(builds.A, dir);
      const page = await browser.context.newPage();
      await page.goto(link.url, { waitUntil: 'commit' });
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
      assert.ok(value > 0 && value < total, `the bar at ${value} of ${total}`);
      assert.equal(max, total);
      const kb = (bytes) => Math.round(bytes / 1024);
      assert.match(text, new RegExp(`^読み込み中… Loading… +\\d+ / ${kb(total)} KB$`));
      await waitFor(page, 'waiting', { reads: 1 });
      assert.equal(await page.evaluate(() => window.kikaku.wasm.received), total);
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
      await link.close();
      await site.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });

  // What goes wrong with kikaku.wasm as the page fetches it, and how it is put right.
  const FAULTS = [
    {
      what: 'missing (404)',
      answer: (route, dir) => {
        rmSync(join(dir, 'kikaku.wasm'));
        return route.continue();
      },
      mend: (dir) => publish(builds.A, dir),
      says: [/HTTP 404/, /HTTP 404/],
    },
    {
      what: 'cut off mid-download',
      answer: (route, dir, site) => {
        site.faults.drop = true;
        return route.continue();
      },
      mend: (dir, site) => (site.faults.drop = false),
      says: [/ネットワーク/, /Check the network/],
    },
    {
      what: 'of another build',
      answer: (route) =>
        route.fulfill({
          contentType: 'application/wasm',
          body: readFileSync(join(builds.B, 'kikaku.wasm')),
        }),
      mend: () => {},
      says: [/合いません/, /not this version's/],
    },
    {
      what: 'that is no program',
      answer: (route) =>
        route.fulfill({ contentType: 'application/wasm', body: Buffer.alloc(wasmSize(builds.A)) }),
      mend: () => {},
      says: [/合いません/, /not this version's/],
    },
  ];

  for (const { what, answer, mend, says } of FAULTS) {
    test(`a kikaku.wasm ${what} is told in both languages, and Try again loads the lesson once it is mended`, async () => {
      const { dir, site, browser, close } = await hosted();
      try {
        publish(builds.A, dir);
        const page = await browser.context.newPage();
        await page.route('**/kikaku.wasm', (route) => answer(route, dir, site), { times: 1 });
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
