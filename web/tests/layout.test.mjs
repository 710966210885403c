// The picture's size for the space the page has, and where the panel goes (web/layout.js).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { RING_ROOM, arrange, pictureSize, place } from '../layout.js';

// Device pixels in, device pixels out: a whole factor where it fills 90 % of the limiting
// side, the whole space otherwise, and a reduction below one device pixel a pixel.
const SIZES = [
  { area: [1280, 800], picture: [1280, 800, true], why: 'exactly 2×' },
  { area: [1400, 850], picture: [1280, 800, true], why: '2× fills 94 % of the height' },
  { area: [1400, 1000], picture: [1280, 800, true], why: 'the width limits; 2× fills 91 %' },
  { area: [1366, 768], picture: [1228, 768, false], why: '1× would fill 52 %' },
  { area: [1081, 2000], picture: [1081, 675, false], why: 'a phone in portrait' },
  { area: [480, 800], picture: [480, 300, false], why: 'less than 1×' },
  { area: [600, 400], picture: [600, 375, false], why: 'less than 1× by the width' },
  { area: [0, 0], picture: [1, 1, false], why: 'no space at all' },
];

for (const { area, picture, why } of SIZES) {
  test(`an area of ${area.join(' × ')} shows the picture at ${picture.slice(0, 2).join(' × ')} (${why})`, () => {
    const size = pictureSize(...area);
    assert.deepEqual([size.width, size.height, size.whole], picture);
  });
}

// CSS pixels and a ratio in; the panel's place and the picture's device size out.
const ARRANGEMENTS = [
  // A desktop window: below, at 2×.
  { area: [1400, 935, 1], panel: 100, beside: false, picture: [1280, 800] },
  // A phone in landscape (Pixel 7): beside, at the whole height.
  { area: [863, 360, 2.625], panel: 100, beside: true, picture: [1512, 945] },
  // A phone in portrait: below, at the whole width.
  { area: [412, 760, 2.625], panel: 100, beside: false, picture: [1081, 675] },
  // Full screen on 1366 × 768: beside, at the whole height.
  { area: [1366, 768, 1], panel: 100, beside: true, picture: [1228, 768] },
];

for (const { area, panel, beside, picture } of ARRANGEMENTS) {
  test(`${area.slice(0, 2).join(' × ')} at ${area[2]}: the panel ${beside ? 'beside' : 'below'}, the picture ${picture.join(' × ')}`, () => {
    const result = arrange(...area, panel);
    assert.equal(result.beside, beside);
    assert.deepEqual([result.picture.width, result.picture.height], picture);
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
  test(`${width} × ${height} at ${ratio}${full ? ' in full screen' : ''}: the picture ${picture.join(' × ')}, its ring ${inside ? 'inside' : 'outside'}`, () => {
    const result = place(width, height, ratio, 100, full);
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
