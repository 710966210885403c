// The picture: a 640 × 400 backing canvas that holds the program's frames exactly, and the
// visible canvas, sized in device pixels, that shows it scaled.
//
// Only what changed is drawn: the program names the rectangles of each frame that differ
// from the one before; they are put into the backing canvas and redrawn on the visible one.
// A whole factor draws each picture pixel as a block of device pixels. A fractional scale
// above 1 stays sharp: the rectangles are enlarged to the next whole factor without
// smoothing (an offscreen canvas), then reduced smoothly to the visible size, so that only
// the blocks' edges blend. Below one device pixel a pixel, a smooth reduction keeps every
// stroke of a glyph.
import { HEIGHT, WIDTH } from './layout.js';

// More pending rectangles than this are drawn as one, the whole picture.
const MAX_RECTS = 256;
// Picture pixels around a rectangle that a smooth redraw takes in, for the filter's reach.
const MARGIN = 2;
const WHOLE = [0, 0, WIDTH, HEIGHT];

function canvasOf(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

export class Picture {
  constructor(visible) {
    this.visible = visible;
    this.context = visible.getContext('2d', { alpha: false });
    this.backing = canvasOf(WIDTH, HEIGHT);
    this.backingContext = this.backing.getContext('2d', { alpha: false });
    this.enlarged = null; // the offscreen canvas at the next whole factor, when fractional
    this.pending = []; // rectangles of the latest frame not drawn yet: x, y, width, height
  }

  // The latest frame changed in `rects` (a flat list of x, y, width, height).
  changed(rects) {
    if (this.pending === null) return;
    for (let at = 0; at < rects.length; at += 4) this.pending.push(rects.slice(at, at + 4));
    if (this.pending.length > MAX_RECTS) this.pending = null;
  }

  get dirty() {
    return this.pending === null || this.pending.length > 0;
  }

  // Puts the pending rectangles of `frame` (an ImageData of 640 × 400) and shows them.
  put(frame) {
    const rects = this.pending ?? [WHOLE];
    this.pending = [];
    for (const [x, y, width, height] of rects) {
      this.backingContext.putImageData(frame, 0, 0, x, y, width, height);
    }
    for (const rect of rects) this.show(rect);
  }

  // The visible canvas is now `width` × `height` device pixels.
  resize(width, height) {
    if (this.visible.width === width && this.visible.height === height) return;
    this.visible.width = width;
    this.visible.height = height;
    const factor = Math.max(width / WIDTH, height / HEIGHT);
    const whole = Number.isInteger(width / WIDTH) && Number.isInteger(height / HEIGHT);
    this.enlarged =
      whole || factor < 1
        ? null
        : canvasOf(WIDTH * Math.ceil(factor), HEIGHT * Math.ceil(factor));
    this.show(WHOLE);
  }

  // Redraws the picture's rectangle [x, y, width, height] on the visible canvas.
  show([x, y, width, height]) {
    const sx = this.visible.width / WIDTH;
    const sy = this.visible.height / HEIGHT;
    const c = this.context;
    if (Number.isInteger(sx) && Number.isInteger(sy)) {
      c.imageSmoothingEnabled = false;
      c.drawImage(this.backing, x, y, width, height, x * sx, y * sy, width * sx, height * sy);
      return;
    }
    // A smooth redraw reaches past the rectangle's edges: take in a margin, and keep the
    // drawing to the device pixels the rectangle covers.
    const left = Math.max(0, x - MARGIN);
    const top = Math.max(0, y - MARGIN);
    const right = Math.min(WIDTH, x + width + MARGIN);
    const bottom = Math.min(HEIGHT, y + height + MARGIN);
    let source = this.backing;
    let k = 1;
    if (this.enlarged) {
      source = this.enlarged;
      k = this.enlarged.width / WIDTH;
      const e = this.enlarged.getContext('2d', { alpha: false });
      e.imageSmoothingEnabled = false;
      const [w, h] = [right - left, bottom - top];
      e.drawImage(this.backing, left, top, w, h, left * k, top * k, w * k, h * k);
    }
    c.save();
    c.beginPath();
    const clipLeft = Math.floor(x * sx);
    const clipTop = Math.floor(y * sy);
    c.rect(
      clipLeft,
      clipTop,
      Math.ceil((x + width) * sx) - clipLeft,
      Math.ceil((y + height) * sy) - clipTop,
    );
    c.clip();
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = 'high';
    c.drawImage(
      source,
      left * k,
      top * k,
      (right - left) * k,
      (bottom - top) * k,
      left * sx,
      top * sy,
      (right - left) * sx,
      (bottom - top) * sy,
    );
    c.restore();
  }
}
