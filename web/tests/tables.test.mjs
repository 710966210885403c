// The glyph tables that the wasm stores deflated, in headless Chromium: where the browser
// cannot inflate them (no DecompressionStream, bytes corrupted on the way, a stream that
// ends early), the page stops with its error in both languages before the program's first
// frame, rather than drawing a picture without glyphs, and takes the poster away. That they inflate to the right pixels is checked by
// every test that compares the page with the recorder (lesson.test.mjs, engines.test.mjs).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, waitFor } from './harness.mjs';

// Each runs in the page before its scripts, and spoils the browser's DecompressionStream.
const FAULTS = [
  {
    what: 'a browser without DecompressionStream',
    init: () => {
      delete window.DecompressionStream;
    },
  },
  {
    what: 'a corrupt table',
    init: () => {
      const Original = window.DecompressionStream;
      window.DecompressionStream = class {
        constructor(format) {
          const inflate = new Original(format);
          const flip = new TransformStream({
            transform(chunk, controller) {
              const bytes = new Uint8Array(chunk);
              bytes[bytes.length >> 1] ^= 0x5a;
              controller.enqueue(bytes);
            },
          });
          flip.readable.pipeTo(inflate.writable).catch(() => {});
          this.writable = flip.writable;
          this.readable = inflate.readable;
        }
      };
    },
  },
  {
    what: 'a table that inflates short',
    init: () => {
      const Original = window.DecompressionStream;
      window.DecompressionStream = class {
        constructor(format) {
          const inflate = new Original(format);
          const shorten = new TransformStream({
            transform(chunk, controller) {
              controller.enqueue(chunk.slice(1));
            },
          });
          this.writable = inflate.writable;
          this.readable = inflate.readable.pipeThrough(shorten);
        }
      };
    },
  },
];

for (const { what, init } of FAULTS) {
  test(`${what}: the page says so in both languages and draws no frame`, async () => {
    const { page, close } = await openPage({ init });
    try {
      await waitFor(page, 'failed');
      const [japanese, english] = await page.evaluate(() =>
        ['ja', 'en'].map((lang) => document.querySelector(`#status [lang="${lang}"]`).textContent),
      );
      assert.equal(japanese, 'エラー — レッスンが止まりました: 文字の表を展開できません。');
      assert.equal(english, 'Error — the lesson stopped: The glyph tables could not be unpacked.');
      // The program drew no frame, and the poster shown while it loaded is gone.
      assert.equal(await page.evaluate(() => window.kikaku.programFrameAt ?? null), null);
      const colours = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        return new Set(new Uint32Array(data.buffer)).size;
      });
      assert.equal(colours, 1, 'a blank canvas');
    } finally {
      await close();
    }
  });
}
