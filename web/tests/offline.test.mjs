// The page installs and runs without the network: a web app manifest with its icons, and a
// service worker that keeps the page's files in a cache named by the build, so that a
// reload without the network runs the lesson.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { expectNoErrors, openPage, waitFor } from './harness.mjs';

test('the manifest and the service worker make the page installable, and a reload offline runs the lesson', async () => {
  const { page, context, errors, foreign, close } = await openPage();
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
      timeout: 20000,
    });
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, '規格の紙');
    assert.ok(manifest.short_name);
    assert.equal(manifest.display, 'standalone');
    assert.deepEqual(
      [manifest.background_color, manifest.theme_color],
      ['#000000', '#000000'],
    );
    const icons = await page.evaluate((list) =>
      Promise.all(
        list.map(
          ({ src }) =>
            new Promise((done) => {
              const image = new Image();
              image.onload = () => done(`${image.naturalWidth}x${image.naturalHeight}`);
              image.onerror = () => done('unreadable');
              image.src = src;
            }),
        ),
      ),
    manifest.icons);
    assert.deepEqual(icons, manifest.icons.map(({ sizes }) => sizes));
    assert.deepEqual(icons, ['192x192', '512x512']);

    const devtools = await context.newCDPSession(page);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium finds the page installable');
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1);
    assert.match(caches[0], /^kikaku-[0-9a-f]{16}$/);

    await context.setOffline(true);
    await page.reload();
    await waitFor(page, 'waiting', { reads: 1 });
    await page.keyboard.press('a');
    await waitFor(page, 'waiting', { reads: 2 });
    assert.deepEqual(foreign, []);
    expectNoErrors(errors);
  } finally {
    await close();
  }
});
