// The picture: a 640 × 400 backing canvas that holds the program's frames exactly, and the
// visible canvas, sized in device pixels, that shows it scaled.
//
// Only what changed is drawn: the program names the rectangles of each frame that differ
// from the one before; they are put, scaled, on the visible canvas, and into the backing
// canvas when that is read or the scaled ones are drawn from it.
// At a whole factor every picture pixel becomes a square block of device pixels: the changed
// rectangles are put into the backing canvas and drawn from it, scaled by the browser with
// no smoothing, which makes just those blocks. At a fractional factor the scaling is the
// program's own (screen/picture_scaler.h, the window's too), compiled into kikaku.wasm: every
// picture pixel becomes a block of whole device pixels, its centre always exact, blended with
// its neighbour only where two blocks meet. The program writes the scaled rectangles into an
// image of the canvas's size in its memory, and they are put on the canvas as they are, with
// no scaling by the browser. Below one device pixel a pixel the canvas keeps the picture's
// 640 × 400 and the browser reduces it smoothly, so that every stroke of a glyph stays.
import { HEIGHT, WIDTH } from './layout.js';

// More pending rectangles than this are drawn as one, the whole picture.
const MAX_RECTS = 256;
const WHOLE = [0, 0, WIDTH, HEIGHT];
// Two rectangles are drawn as the one that bounds them when that draws at most this many
// picture pixels more: each drawing costs the browser far more than a few pixels do.
const SLACK = 4096;

// How many picture pixels more the rectangle bounding `a` and `b` (each x, y, width, height)
// covers than the two do: read by index, since this runs for every pair of a picture's
// rectangles and a destructuring makes arrays of its own.
function slackOf(a, b) {
  const width = Math.max(a[0] + a[2], b[0] + b[2]) - Math.min(a[0], b[0]);
  const height = Math.max(a[1] + a[3], b[1] + b[3]) - Math.min(a[1], b[1]);
  return width * height - a[2] * a[3] - b[2] * b[3];
}

function bounds(a, b) {
  const x = Math.min(a[0], b[0]);
  const y = Math.min(a[1], b[1]);
  return [x, y, Math.max(a[0] + a[2], b[0] + b[2]) - x, Math.max(a[1] + a[3], b[1] + b[3]) - y];
}

// `rects` as fewer rectangles that cover them, each pair joined that costs at most SLACK.
export function joined(rects) {
  const list = [...rects];
  for (let i = 0; i < list.length; i += 1) {
    for (let j = i + 1; j < list.length; j += 1) {
      if (slackOf(list[i], list[j]) > SLACK) continue;
      list[i] = bounds(list[i], list[j]);
      list.splice(j, 1);
      j = i; // the grown rectangle may now join those passed over
    }
  }
  return list;
}

function canvasOf(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

// The program's exports (screen/web/page_picture.cpp), once it is loaded.
const program = () => globalThis.Module;

function ints(address, count) {
  const at = address >> 2;
  return Array.from(program().HEAP32.subarray(at, at + count));
}

// The picture's place in an area of `width` × `height` device pixels, all of it shown, by the
// program's rule (screen/picture_layout.h): { x, y, width, height, scale } (scale 0:
// fractional).
export function pictureRect(width, height) {
  const [x, y, w, h, scale] = ints(program()._kikaku_picture_rect(width, height), 5);
  return { x, y, width: w, height: h, scale };
}

// Text cell `column`, `row` of the picture shown at `width` × `height` device pixels, by the
// program's rule: { x, y, width, height } in those pixels.
export function cellRect(width, height, column, row) {
  const [x, y, w, h] = ints(program()._kikaku_cell_rect(width, height, column, row), 4);
  return { x, y, width: w, height: h };
}

export class Picture {
  // `latest()`: the program's latest frame, an ImageData of 640 × 400 (null before the first).
  constructor(visible, latest = () => null) {
    this.visible = visible;
    this.latest = latest;
    // Desynchronized: Chromium hands the canvas's pictures to its compositor straight from
    // the canvas, rather than through a commit of the page's layers at each change, which
    // cost its compositor thread more than the drawing did (other engines ignore it).
    this.context = visible.getContext('2d', { alpha: false, desynchronized: true });
    this.backing = canvasOf(WIDTH, HEIGHT);
    this.backingContext = this.backing.getContext('2d', { alpha: false });
    this.scaler = 0; // the program's scaler for the visible canvas (0 at a whole factor)
    this.image = null; // the scaler's image, a view of the program's memory
    this.factor = 1; // the visible canvas's whole factor (0: fractional)
    this.pending = []; // rectangles of the latest frame not drawn yet: x, y, width, height
    // Rectangles drawn on the visible canvas and not yet put in the backing canvas, which is
    // brought up to date only when it is read (saved()); null: the whole picture.
    this.unsaved = [];
  }

  // The backing canvas, holding the latest frame.
  saved() {
    const frame = this.latest();
    if (frame === null) return this.backing;
    const whole = this.unsaved === null || this.pending === null;
    const rects = whole ? [WHOLE] : joined([...this.unsaved, ...this.pending]);
    for (const [x, y, width, height] of rects) {
      this.backingContext.putImageData(frame, 0, 0, x, y, width, height);
    }
    this.unsaved = [];
    return this.backing;
  }

  // The latest frame changed in `rects` (a flat list of x, y, width, height).
  changed(rects) {
    if (this.pending === null) return;
    for (let at = 0; at < rects.length; at += 4) {
      const rect = [rects[at], rects[at + 1], rects[at + 2], rects[at + 3]];
      // A frame handed over again names the same rectangles: they are drawn once.
      const known = this.pending.some((p) => p.every((value, i) => value === rect[i]));
      if (!known) this.pending.push(rect);
    }
    if (this.pending.length > MAX_RECTS) this.pending = null;
  }

  get dirty() {
    return this.pending === null || this.pending.length > 0;
  }

  // Puts the pending rectangles of `frame` (an ImageData of 640 × 400, normally a view of
  // the program's memory) and shows them.
  put(frame) {
    const rects = this.pending ? joined(this.pending) : [WHOLE];
    this.pending = [];
    if (this.factor > 1) {
      // All put before any is drawn: a canvas drawn from is copied at its next change.
      for (const rect of rects) this.backingContext.putImageData(frame, 0, 0, ...rect);
      for (const rect of rects) this.enlarge(rect);
      return;
    }
    const whole = rects[0] === WHOLE || this.unsaved === null;
    const many = !whole && this.unsaved.length + rects.length > MAX_RECTS;
    this.unsaved = whole || many ? null : this.unsaved.concat(rects);
    if (this.factor === 1) {
      for (const [x, y, width, height] of rects) {
        this.context.putImageData(frame, 0, 0, x, y, width, height);
      }
      return;
    }
    const heap = program().HEAPU8;
    let address = frame.data.byteOffset;
    if (frame.data.buffer !== heap.buffer) {
      heap.set(frame.data, program()._kikaku_scaler_source(this.scaler));
      address = 0; // the program scales what was just written
    }
    for (const rect of rects) this.show(address, rect);
  }

  // The visible canvas is now `width` × `height` device pixels.
  resize(width, height) {
    const reduced = width < WIDTH || height < HEIGHT;
    const [w, h] = reduced ? [WIDTH, HEIGHT] : [width, height];
    if (this.visible.width === w && this.visible.height === h) return;
    this.visible.width = w;
    this.visible.height = h;
    this.close();
    this.saved();
    const factor = w / WIDTH;
    this.factor = Number.isInteger(factor) && h === HEIGHT * factor ? factor : 0;
    if (this.factor === 1) {
      this.context.drawImage(this.backing, 0, 0);
      return;
    }
    if (this.factor > 1) {
      this.enlarge(WHOLE);
      return;
    }
    this.scaler = program()._kikaku_scaler_new(w, h);
    // The whole picture, from the backing canvas.
    const { data } = this.backingContext.getImageData(...WHOLE);
    program().HEAPU8.set(data, program()._kikaku_scaler_source(this.scaler));
    this.show(0, WHOLE);
  }

  // Draws the picture's rectangle [x, y, width, height] of the backing canvas on the visible
  // one, each pixel a block of the whole factor's size.
  enlarge([x, y, width, height]) {
    const k = this.factor;
    this.context.imageSmoothingEnabled = false;
    this.context.drawImage(this.backing, x, y, width, height, x * k, y * k, width * k, height * k);
  }

  // Gives the program's scaler back (until the next resize).
  close() {
    if (this.scaler) program()._kikaku_scaler_free(this.scaler);
    this.scaler = 0;
    this.image = null;
  }

  // Scales the picture's rectangle [x, y, width, height] of the frame at `address` in the
  // program's memory (0: the picture last written for it) and puts what it changed on the
  // visible canvas.
  show(address, [x, y, width, height]) {
    const at = program()._kikaku_scale(this.scaler, address, x, y, width, height) >> 2;
    // Read after the call: the scaling may have grown the program's memory.
    const heap = program().HEAP32;
    const [ox, oy, ow, oh] = [heap[at], heap[at + 1], heap[at + 2], heap[at + 3]];
    if (ow === 0 || oh === 0) return;
    this.context.putImageData(this.scaledImage(), 0, 0, ox, oy, ow, oh);
  }

  // The scaler's image of the visible canvas's size: a view of the program's memory, made
  // afresh when the memory has grown.
  scaledImage() {
    const { buffer } = program().HEAPU8;
    if (this.image === null || this.image.data.buffer !== buffer) {
      const { width: w, height: h } = this.visible;
      const at = program()._kikaku_scaler_image(this.scaler);
      this.image = new ImageData(new Uint8ClampedArray(buffer, at, w * h * 4), w, h);
    }
    return this.image;
  }
}
