// The picture's size for the space the page has, and where the panel goes (web/layout.js),
// in the page itself: the size is the program's rule, asked of kikaku.wasm, on the table of
// sizes that the C++ tests and the window's scripts read too (tests/picture_sizes.csv); and
// at every size of that table the canvas shows every picture pixel's centre exactly.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import { RING_ROOM, SIDE_WIDTHS } from '../layout.js';
import { moduleAddress, openPage } from './harness.mjs';

// Each case: the output's size, the picture's place in it and its whole factor (0: fractional).
const TABLE = readFileSync(new URL('../../tests/picture_sizes.csv', import.meta.url), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .slice(1)
  .map((line) => {
    const [w, h, x, y, width, height, scale, why] = line.split(',');
    return {
      area: [+w, +h],
      rect: { x: +x, y: +y, width: +width, height: +height, scale: +scale },
      why,
    };
  });

let opened;
before(async () => {
  opened = await openPage();
  await opened.page.waitForFunction(() => window.kikaku.state !== 'loading');
  // The page's modules as written, apart from the page's bundle: their layout takes the
  // program's rule as the page's does.
  await opened.page.evaluate(async (modules) => {
    window.testModules = modules;
    const [layout, picture] = await Promise.all([import(modules.layout), import(modules.picture)]);
    layout.usePictureRule(picture.pictureRect);
  }, { layout: moduleAddress('layout.js'), picture: moduleAddress('picture.js') });
});
after(() => opened.close());

const inPage = (fn, arg) => opened.page.evaluate(fn, arg);

test('the table of sizes is there', () => {
  assert.ok(TABLE.length >= 20, `${TABLE.length} cases`);
});

// The table's smaller sizes are the window's rule (the picture's top-left part at 1×); the
// page's reduces it to fit (below).
test('the program’s rule gives the table’s place wherever the picture fits, and the page its size', async () => {
  const results = await inPage(
    async (areas) => {
      const { pictureSize } = await import(window.testModules.layout);
      const { pictureRect } = await import(window.testModules.picture);
      return areas.map((area) => ({ rect: pictureRect(...area), size: pictureSize(...area) }));
    },
    TABLE.map((c) => c.area),
  );
  TABLE.forEach(({ area, rect, why }, i) => {
    if (rect.width > area[0] || rect.height > area[1]) return;
    assert.deepEqual(results[i].rect, rect, `${area.join(' × ')}: ${why}`);
    const { width, height } = results[i].size;
    assert.deepEqual(
      [width, height, results[i].size.whole],
      [rect.width, rect.height, rect.scale > 0],
    );
  });
});

// Below the picture's size the page shows it reduced to fit (the window shows a part of it).
const REDUCED = [
  { area: [480, 800], picture: [480, 300], why: 'less than 1×' },
  { area: [600, 400], picture: [600, 375], why: 'less than 1× by the width' },
  { area: [0, 0], picture: [1, 1], why: 'no space at all' },
];

test('an area smaller than the picture shows it reduced to fit', async () => {
  const sizes = await inPage(
    async (areas) => {
      const { pictureSize } = await import(window.testModules.layout);
      return areas.map((area) => pictureSize(...area));
    },
    REDUCED.map((c) => c.area),
  );
  REDUCED.forEach(({ picture, why }, i) => {
    assert.deepEqual([sizes[i].width, sizes[i].height, sizes[i].whole], [...picture, false], why);
  });
});

test('at every size of the table the canvas shows every picture pixel’s centre exactly', async () => {
  const wrong = await inPage(
    async (cases) => {
      const { Picture } = await import(window.testModules.picture);
      // A picture of pixels that all differ from their neighbours.
      const source = new ImageData(640, 400);
      let state = 7;
      for (let at = 0; at < source.data.length; at += 4) {
        state = (state * 1103515245 + 12345) % 2147483648;
        source.data.set([state & 0xff, (state >> 8) & 0xff, (state >> 16) & 0xff, 255], at);
      }
      const out = [];
      for (const { width, height } of cases) {
        const picture = new Picture(document.createElement('canvas'));
        picture.backingContext.putImageData(source, 0, 0);
        picture.resize(width, height);
        const shown = picture.context.getImageData(0, 0, width, height).data;
        let differ = 0;
        for (let sy = 0; sy < 400; sy += 1) {
          const y = Math.floor(((2 * sy + 1) * height) / 800);
          for (let sx = 0; sx < 640; sx += 1) {
            const x = Math.floor(((2 * sx + 1) * width) / 1280);
            const a = (y * width + x) * 4;
            const b = (sy * 640 + sx) * 4;
            if (
              shown[a] !== source.data[b] ||
              shown[a + 1] !== source.data[b + 1] ||
              shown[a + 2] !== source.data[b + 2]
            )
              differ += 1;
          }
        }
        picture.close();
        out.push(differ);
      }
      return out;
    },
    TABLE.map((c) => c.rect),
  );
  assert.deepEqual(
    wrong.map((count, i) => `${TABLE[i].rect.width} × ${TABLE[i].rect.height}: ${count}`),
    TABLE.map((c) => `${c.rect.width} × ${c.rect.height}: 0`),
  );
});

// The panel's room as measurePanel() gives it: 100 px high below the picture, and 300 px
// beside it at every width.
const sides = (height, widths = SIDE_WIDTHS) => widths.map((width) => ({ width, height }));
const PANEL = { below: 100, sides: sides(300) };

// CSS pixels and a ratio in; the panel's place and the picture's device size out.
const ARRANGEMENTS = [
  // A desktop window: below, at 2×.
  { area: [1400, 935, 1], panel: PANEL, beside: false, picture: [1280, 800] },
  // A phone in landscape (Pixel 7): beside, at the whole height.
  { area: [863, 360, 2.625], panel: PANEL, beside: true, picture: [1512, 945] },
  // A phone in portrait: below, at the whole width.
  { area: [412, 760, 2.625], panel: PANEL, beside: false, picture: [1081, 676] },
  // Full screen on 1366 × 768: beside, at the whole height of the 1228.8 pixels the panel leaves.
  { area: [1366, 768, 1], panel: PANEL, beside: true, picture: [1228, 768] },
  // A projector's 4:3 screen: below, where beside the picture would be only 3 % wider.
  { area: [1024, 647, 1], panel: PANEL, beside: false, picture: [875, 547] },
  // The panel's content fits the height only from 260 px wide: the picture leaves it that.
  {
    area: [1000, 500, 1],
    panel: { below: 150, sides: [...sides(520, [120, 150, 180, 220]), ...sides(480, [260, 320])] },
    beside: true,
    side: 260,
    picture: [740, 463],
  },
  // No width fits the height: the widest, where the panel is the lowest, if beside still wins.
  {
    area: [1000, 500, 1],
    panel: { below: 150, sides: sides(600) },
    beside: true,
    side: 320,
    picture: [640, 400],
  },
  // Its content fits across at no width: below.
  { area: [1000, 500, 1], panel: { below: 150, sides: [] }, beside: false, picture: [560, 350] },
];

for (const { area, panel, beside, side, picture } of ARRANGEMENTS) {
  test(`${area.slice(0, 2).join(' × ')} at ${area[2]}: the panel ${beside ? `beside${side ? `, ${side} px wide` : ''}` : 'below'}, the picture ${picture.join(' × ')}`, async () => {
    const result = await inPage(
      async ([args, room]) => {
        const { arrange } = await import(window.testModules.layout);
        return arrange(...args, room);
      },
      [area, panel],
    );
    assert.equal(result.beside, beside);
    assert.deepEqual([result.picture.width, result.picture.height], picture);
    if (side) assert.equal(result.side, side);
    if (beside) assert.ok(area[0] - result.side >= picture[0] / area[2], 'the panel fits');
  });
}

// The page's arrangement keeps room for the focus ring (RING_ROOM on every side), unless
// that room would cost a whole factor, or in full screen: then the ring lies inside.
const PLACES = [
  // 2× with 4 px to spare: the ring goes inside rather than turning it 1.99×.
  { area: [1400, 804 + 100, 1], full: false, picture: [1280, 800], inside: true },
  // 2× with the ring's room to spare: the ring outside.
  { area: [1400, 810 + 100, 1], full: false, picture: [1280, 800], inside: false },
  // A fractional scale (a 1366 × 768 screen's window, the panel beside) leaves the ring its
  // room.
  { area: [1366, 660, 1], full: false, picture: [1040, 650], inside: false },
  // A phone in portrait: the whole width but the ring's room.
  { area: [412, 760, 2.625], full: false, picture: [1055, 659], inside: false },
  // Full screen: the whole height, the ring inside.
  { area: [1366, 768, 1], full: true, picture: [1228, 768], inside: true },
];

for (const { area, full, picture, inside } of PLACES) {
  const [width, height, ratio] = area;
  test(`${width} × ${height} at ${ratio}${full ? ' in full screen' : ''}: the picture ${picture.join(' × ')}, its ring ${inside ? 'inside' : 'outside'}`, async () => {
    const result = await inPage(
      async (args) => {
        const { place } = await import(window.testModules.layout);
        return place(...args);
      },
      [width, height, ratio, PANEL, full],
    );
    assert.deepEqual([result.picture.width, result.picture.height], picture);
    assert.equal(result.ringInside, inside);
    if (!inside) {
      const across = (result.beside ? width - result.side : width) - 2 * RING_ROOM;
      const down = (result.beside ? height : height - 100) - 2 * RING_ROOM;
      assert.ok(result.picture.width / ratio <= across + 1e-9, 'the ring fits across');
      assert.ok(result.picture.height / ratio <= down + 1e-9, 'the ring fits down');
    }
  });
}
