// The picture's size and place for the space the page has. Functions of sizes
// (web/tests/layout.test.mjs), and the one measurement of the panel they take.
//
// The picture's size is the program's rule (screen/picture_layout.h, the window's too), which
// the page lends this module once the program is loaded (usePictureRule): a picture pixel
// becomes a whole number of device pixels when that fills the space well; otherwise the
// picture takes all the space, at a fractional scale (web/picture.js keeps it sharp), and
// below the picture's size it is reduced to fit. The
// panel of captions and buttons goes below the picture, or beside it when the space is wide
// enough for the picture to be larger that way (a phone in landscape, most screens in full
// screen); either way it keeps the room its content needs, so that no control leaves the
// page. Room is kept round the picture for its focus ring (place()).

export const WIDTH = 640;
export const HEIGHT = 400;
// The widths the panel beside the picture may take, CSS pixels, narrowest first.
export const SIDE_WIDTHS = [120, 150, 180, 220, 260, 320];
export const SIDE_MAX = SIDE_WIDTHS.at(-1);
// The room kept clear round the picture for its focus ring, CSS pixels: 3 and 2 of offset.
export const RING_ROOM = 5;

// `value` * `numerator` / `denominator`, rounded to the nearest (all positive).
const scaled = (value, numerator, denominator) =>
  Math.floor((2 * value * numerator + denominator) / (2 * denominator));

const centred = (outWidth, outHeight, width, height, scale) => ({
  x: Math.floor((outWidth - width) / 2),
  y: Math.floor((outHeight - height) / 2),
  width,
  height,
  scale,
});

// The program's rule (screen/picture_layout.cpp, fitted_picture_rect()) written again for the
// page before the program is loaded, so that the poster (poster.js) lies where the program's
// first frame will: (width, height) of an area in device pixels (whole numbers) to the
// picture's place, { x, y, width, height, scale } (scale 0 when fractional).
// web/tests/first.test.mjs checks it against the program's own.
export function fittedPictureRect(outWidth, outHeight) {
  if (outWidth >= WIDTH && outHeight >= HEIGHT) {
    const whole = Math.min(Math.floor(outWidth / WIDTH), Math.floor(outHeight / HEIGHT));
    const widthLimits = outWidth * HEIGHT <= outHeight * WIDTH;
    const wholeFills = widthLimits
      ? 10 * WIDTH * whole >= 9 * outWidth
      : 10 * HEIGHT * whole >= 9 * outHeight;
    if (wholeFills) return centred(outWidth, outHeight, WIDTH * whole, HEIGHT * whole, whole);
    if (widthLimits) {
      return centred(outWidth, outHeight, outWidth, scaled(outWidth, HEIGHT, WIDTH), 0);
    }
    return centred(outWidth, outHeight, scaled(outHeight, WIDTH, HEIGHT), outHeight, 0);
  }
  const widthLimits = outWidth * HEIGHT <= outHeight * WIDTH;
  const width = widthLimits ? outWidth : Math.floor((outHeight * WIDTH) / HEIGHT);
  const height = widthLimits ? Math.floor((outWidth * HEIGHT) / WIDTH) : outHeight;
  return centred(outWidth, outHeight, Math.max(1, width), Math.max(1, height), 0);
}

// The rule the picture is sized by: the program's, once it lends it (usePictureRule), and
// until then the page's copy of it while the poster shows (window.kikakuPoster, which
// first.js starts), or none: the picture takes no room before there is one to show.
let programRule = null;
export function usePictureRule(rule) {
  programRule = rule;
}
const posterShows = () => Boolean(globalThis.kikakuPoster?.active);
const currentRule = () => programRule ?? (posterShows() ? fittedPictureRect : null);

// Whether the program has lent its rule: before, the picture is only placed, and the poster
// shows in its place.
export const programLoaded = () => programRule !== null;

// The picture's size in device pixels in an area of `width` × `height` device pixels, and
// whether it is a whole factor; nothing (0 × 0) while there is no rule. An area
// smaller than the picture shows it reduced to fit, below one device pixel a pixel (the
// program's rule for an output that shows all of it).
export function pictureSize(width, height) {
  const pictureRule = currentRule();
  if (!pictureRule) return { width: 0, height: 0, whole: false };
  // (Rounding error must not lose the last pixel of a side.)
  const [w, h] = [width, height].map((size) => Math.max(0, Math.floor(size + 1e-6)));
  const rect = pictureRule(w, h);
  return { width: rect.width, height: rect.height, whole: rect.scale > 0 };
}

// The panel's room, in CSS pixels, measured in the page: { below, sides, under }, its height below
// the picture at the lesson's width, and for each of SIDE_WIDTHS at which its content fits
// across, { width, height }, the height it needs beside the picture; `under`, the height of
// `timeline` (which goes under the picture when the panel is beside it, and is the panel's
// first part below it). `sides` is measured when it is first read (arrange() reads it only
// where the panel beside the picture could win: each width costs a layout of the page),
// which must be before the lesson changes. The lesson is left below, as it was found but for
// `beside`.
export function measurePanel(lesson, panel, timeline = null) {
  lesson.classList.remove('beside');
  panel.style.width = '';
  const below = panel.getBoundingClientRect().height;
  const under = timeline ? timeline.getBoundingClientRect().height : 0;
  let sides = null;
  const measureSides = () => {
    const wasBeside = lesson.classList.contains('beside');
    const width = panel.style.width;
    lesson.classList.add('beside');
    // Its content's own height, not the lesson's that it is stretched to.
    panel.style.alignSelf = 'flex-start';
    const found = [];
    for (const side of SIDE_WIDTHS) {
      panel.style.width = `${side}px`;
      if (panel.scrollWidth > panel.clientWidth) continue;
      found.push({ width: side, height: panel.getBoundingClientRect().height });
    }
    panel.style.alignSelf = '';
    panel.style.width = width;
    lesson.classList.toggle('beside', wasBeside);
    return found;
  };
  return {
    below,
    under,
    get sides() {
      sides ??= measureSides();
      return sides;
    },
  };
}

// The panel's width beside the picture in an area `height` high where the picture at the
// area's whole height would leave `left` CSS pixels: that room, but no narrower than the
// panel's content needs to fit the height (or, where no width fits it, needs across), and
// no wider than SIDE_MAX; 0 when it cannot go beside.
function sideWidth(sides, left, height) {
  const fitting = sides.filter((side) => side.height <= height);
  const narrowest = (fitting.length > 0 ? fitting : sides.slice(-1))[0];
  if (!narrowest) return 0;
  return Math.max(narrowest.width, Math.min(SIDE_MAX, left));
}

// Where the panel goes in an area of `width` × `height` CSS pixels at `ratio` device pixels
// a CSS pixel, given the panel's room (measurePanel()) and the `margin` kept clear round
// the picture (its focus ring): { beside, side (the panel's width beside it, CSS pixels),
// picture (pictureSize()) }. Beside, the picture leaves the panel's `under` (the timeline)
// below it. Beside must win by 5 %, so that a screen of about the picture's
// shape (a 4:3 projector's) keeps the calmer layout, the panel's buttons in a row.
export function arrange(width, height, ratio, panel, margin = 0) {
  const room = (w, h) =>
    pictureSize(Math.max(0, w - 2 * margin) * ratio, Math.max(0, h - 2 * margin) * ratio);
  const below = room(width, height - panel.below);
  // The largest picture the panel beside it could leave (at its narrowest): where even that
  // does not win, the panel's widths beside it need not be measured.
  const widest = room(width - SIDE_WIDTHS[0], height - (panel.under ?? 0));
  if (!(widest.width > below.width * 1.05)) return { beside: false, side: 0, picture: below };
  const tallest = ((height - 2 * margin) * WIDTH) / HEIGHT + 2 * margin;
  const side = sideWidth(panel.sides, width - tallest, height);
  if (side > 0 && side < width) {
    const beside = room(width - side, height - (panel.under ?? 0));
    if (beside.width > below.width * 1.05) return { beside: true, side, picture: beside };
  }
  return { beside: false, side: 0, picture: below };
}

// The page's arrangement: arrange() with room for the focus ring round the picture, unless
// that room costs a whole factor (a crisp 2× would turn 1.99×) or the page is in full screen
// (the picture takes the screen): then the ring lies inside the picture's edge
// (`ringInside`).
export function place(width, height, ratio, panel, fullscreen) {
  const tight = arrange(width, height, ratio, panel);
  if (fullscreen) return { ...tight, ringInside: true };
  const spaced = arrange(width, height, ratio, panel, RING_ROOM);
  if (tight.picture.whole && tight.picture.width > spaced.picture.width) {
    return { ...tight, ringInside: true };
  }
  return { ...spaced, ringInside: false };
}
