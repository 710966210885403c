// The picture's size and place for the space the page has. Functions of sizes
// (web/tests/layout.test.mjs).
//
// The picture's size is the program's rule (screen/picture_layout.h, the window's too), which
// the page lends this module once the program is loaded (usePictureRule): a picture pixel
// becomes a whole number of device pixels when that fills the space well; otherwise the
// picture takes all the space, at a fractional scale (web/picture.js keeps it sharp). The panel of captions and buttons goes below the picture, or beside it when the
// space is wide enough for the picture to be larger that way (a phone in landscape, most
// screens in full screen). Room is kept round the picture for its focus ring (place()).

export const WIDTH = 640;
export const HEIGHT = 400;
// The panel beside the picture: at least this wide, in CSS pixels, and at most that.
export const SIDE_MIN = 120;
export const SIDE_MAX = 320;
// The room kept clear round the picture for its focus ring, CSS pixels: 3 and 2 of offset.
export const RING_ROOM = 5;

// The program's rule: (width, height) of an area in device pixels to the picture's place,
// { x, y, width, height, scale } (scale 0 when fractional). None before the program loads.
let pictureRule = null;
export function usePictureRule(rule) {
  pictureRule = rule;
}

// The picture's size in device pixels in an area of `width` × `height` device pixels, and
// whether it is a whole factor; nothing (0 × 0) before the program lends its rule. An area
// smaller than the picture shows it reduced to fit, below one device pixel a pixel.
export function pictureSize(width, height) {
  if (!pictureRule) return { width: 0, height: 0, whole: false };
  // (Rounding error must not lose the last pixel of a side.)
  const [w, h] = [width, height].map((size) => Math.max(0, Math.floor(size + 1e-6)));
  const rect = pictureRule(w, h);
  if (rect.width <= w && rect.height <= h) {
    return { width: rect.width, height: rect.height, whole: rect.scale > 0 };
  }
  const fit = Math.min(w / WIDTH, h / HEIGHT);
  const pixels = (size) => Math.max(1, Math.floor(size * fit + 1e-6));
  return { width: pixels(WIDTH), height: pixels(HEIGHT), whole: false };
}

// Where the panel goes in an area of `width` × `height` CSS pixels at `ratio` device pixels
// a CSS pixel, given the panel's height below the picture and the `margin` kept clear round
// the picture (its focus ring): { beside, side (the panel's width beside it, CSS pixels),
// picture (pictureSize()) }. Beside must win by a little, so that a screen of about the
// picture's shape keeps the calmer layout.
export function arrange(width, height, ratio, panelBelow, margin = 0) {
  const room = (w, h) =>
    pictureSize(Math.max(0, w - 2 * margin) * ratio, Math.max(0, h - 2 * margin) * ratio);
  const below = room(width, height - panelBelow);
  const tallest = ((height - 2 * margin) * WIDTH) / HEIGHT + 2 * margin;
  const side = Math.min(SIDE_MAX, Math.max(SIDE_MIN, width - tallest));
  const beside = room(width - side, height);
  if (beside.width > below.width * 1.02) return { beside: true, side, picture: beside };
  return { beside: false, side: 0, picture: below };
}

// The page's arrangement: arrange() with room for the focus ring round the picture, unless
// that room costs a whole factor (a crisp 2× would turn 1.99×) or the page is in full screen
// (the picture takes the screen): then the ring lies inside the picture's edge
// (`ringInside`).
export function place(width, height, ratio, panelBelow, fullscreen) {
  const tight = arrange(width, height, ratio, panelBelow);
  if (fullscreen) return { ...tight, ringInside: true };
  const spaced = arrange(width, height, ratio, panelBelow, RING_ROOM);
  if (tight.picture.whole && tight.picture.width > spaced.picture.width) {
    return { ...tight, ringInside: true };
  }
  return { ...spaced, ringInside: false };
}
