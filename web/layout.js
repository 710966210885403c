// The picture's size and place for the space the page has. Pure functions of sizes, so that
// they are tested without a browser (web/tests/layout.test.mjs).
//
// A picture pixel becomes a whole number of device pixels when that fills the space well;
// otherwise the picture takes all the space, at a fractional scale (web/picture.js keeps it
// sharp). The panel of captions and buttons goes below the picture, or beside it when the
// space is wide enough for the picture to be larger that way (a phone in landscape, most
// screens in full screen). Room is kept round the picture for its focus ring (place()).

export const WIDTH = 640;
export const HEIGHT = 400;
// A whole factor is taken when it fills at least this share of the limiting side.
export const WHOLE_SHARE = 0.9;
// The panel beside the picture: at least this wide, in CSS pixels, and at most that.
export const SIDE_MIN = 120;
export const SIDE_MAX = 320;
// The room kept clear round the picture for its focus ring, CSS pixels: 3 and 2 of offset.
export const RING_ROOM = 5;

// The picture's size in device pixels in an area of `width` × `height` device pixels, and
// whether it is a whole factor.
export function pictureSize(width, height) {
  const fit = Math.min(width / WIDTH, height / HEIGHT);
  const whole = Math.floor(fit);
  if (whole >= 1 && whole >= WHOLE_SHARE * fit) {
    return { width: WIDTH * whole, height: HEIGHT * whole, whole: true };
  }
  // (Rounding error must not lose the last pixel of the limiting side.)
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
