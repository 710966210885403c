// The program's sharp scaling (screen/picture_scaler.cpp) written again for the poster,
// which is shown before the program is loaded: a whole picture of 32-bit pixels enlarged to
// `width` × `height`, each at least the picture's. Along each axis an output pixel that holds
// the centre of a source pixel takes its colour exactly; one that does not blends the two it
// straddles by how much of it each covers (a weight out of 256), rounded, channel by channel.
// So the poster's pixels are those the program draws at the same size; first.test.mjs checks
// them against the program's at a fractional factor.

const WHOLE = 256;

// For each output pixel along an axis of `output` pixels showing `source` ones: the first
// source pixel it takes its colour from and that one's weight (WHOLE: that one alone).
function taps(source, output) {
  const firsts = new Int32Array(output);
  const weights = new Int32Array(output);
  for (let x = 0; x < output; x += 1) {
    // In units of 1 / (2 * output) source pixels: output pixel x covers [2x·source,
    // 2(x+1)·source) and source pixel s's centre is at (2s+1)·output.
    const start = 2 * x * source;
    const end = 2 * (x + 1) * source;
    const centred = Math.floor((start + output - 1) / (2 * output));
    const first = Math.floor(start / (2 * output));
    if ((2 * centred + 1) * output < end && centred < source) {
      firsts[x] = centred;
      weights[x] = WHOLE;
    } else if (first + 1 >= source) {
      firsts[x] = first;
      weights[x] = WHOLE;
    } else {
      const before = 2 * (first + 1) * output - start;
      firsts[x] = first;
      weights[x] = Math.min(WHOLE, Math.floor((before * WHOLE + source) / (2 * source)));
    }
  }
  return { firsts, weights };
}

// `a` · w/256 + `b` · (256 − w)/256 for each 8-bit channel, rounded as the program rounds.
function blend(a, b, w) {
  const v = WHOLE - w;
  const even = ((((a & 0xff00ff) * w + (b & 0xff00ff) * v + 0x800080) >>> 8) & 0xff00ff) >>> 0;
  const odd =
    (((((a >>> 8) & 0xff00ff) * w + ((b >>> 8) & 0xff00ff) * v + 0x800080) >>> 8) & 0xff00ff) >>> 0;
  return (even | (odd << 8)) >>> 0;
}

// `pixels` (Uint32Array, `sourceWidth` × `sourceHeight`) enlarged to `width` × `height`.
export function scalePicture(pixels, sourceWidth, sourceHeight, width, height) {
  const columns = taps(sourceWidth, width);
  const rows = taps(sourceHeight, height);
  const out = new Uint32Array(width * height);
  const across = (sourceY) => {
    const row = new Uint32Array(width);
    const at = sourceY * sourceWidth;
    for (let x = 0; x < width; x += 1) {
      const s = at + columns.firsts[x];
      const w = columns.weights[x];
      row[x] = w === WHOLE ? pixels[s] : blend(pixels[s], pixels[s + 1], w);
    }
    return row;
  };
  const scaledRows = new Map();
  const rowOf = (sourceY) => {
    if (!scaledRows.has(sourceY)) scaledRows.set(sourceY, across(sourceY));
    return scaledRows.get(sourceY);
  };
  for (let y = 0; y < height; y += 1) {
    const upper = rowOf(rows.firsts[y]);
    const w = rows.weights[y];
    const target = out.subarray(y * width, (y + 1) * width);
    if (w === WHOLE) {
      target.set(upper);
      continue;
    }
    const lower = rowOf(rows.firsts[y] + 1);
    for (let x = 0; x < width; x += 1) target[x] = blend(upper[x], lower[x], w);
  }
  return out;
}
