// The poster's pixels (make_posters.mjs's 16 colours and two pixels a byte) and their
// drawing at the picture's size: at a whole factor each pixel a block, at a fractional one
// by the program's own scaling (poster_scaler.js).
import { HEIGHT, WIDTH } from './layout.js';
import { scalePicture } from './poster_scaler.js';

const COLOURS = 16;
const BYTES = COLOURS * 3 + (WIDTH * HEIGHT) / 2;

// The poster's 640 × 400 pixels (a Uint32Array over RGBA bytes) from its inflated `bytes`,
// or null.
export function posterPixels(bytes) {
  if (!bytes || bytes.byteLength !== BYTES) return null;
  const view = new Uint8Array(bytes);
  const palette = new Uint32Array(COLOURS);
  for (let i = 0; i < COLOURS; i += 1) {
    const [r, g, b] = view.subarray(i * 3, i * 3 + 3);
    palette[i] = ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
  }
  const pixels = new Uint32Array(WIDTH * HEIGHT);
  for (let p = 0; p < WIDTH * HEIGHT; p += 2) {
    const pair = view[COLOURS * 3 + p / 2];
    pixels[p] = palette[pair >> 4];
    pixels[p + 1] = palette[pair & 15];
  }
  return pixels;
}

const imageOf = (pixels, width, height) => {
  const bytes = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
  return new ImageData(bytes, width, height);
};

// `pixels` (posterPixels()) on `canvas`, at its size: at 640 × 400 as they are, at a whole
// factor each a block (the browser enlarges them without smoothing, to the pixel in every
// engine), at a fractional one by the program's scaling.
export function paintPoster(canvas, pixels) {
  const { width: w, height: h } = canvas;
  const context = canvas.getContext('2d', { alpha: false });
  const factor = w / WIDTH;
  if (factor === 1) {
    context.putImageData(imageOf(pixels, WIDTH, HEIGHT), 0, 0);
  } else if (Number.isInteger(factor) && h === HEIGHT * factor) {
    const source = document.createElement('canvas');
    source.width = WIDTH;
    source.height = HEIGHT;
    source.getContext('2d').putImageData(imageOf(pixels, WIDTH, HEIGHT), 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, w, h);
  } else {
    context.putImageData(imageOf(scalePicture(pixels, WIDTH, HEIGHT, w, h), w, h), 0, 0);
  }
}
