// Makes the lesson's posters: its first presented frame in each of its languages, exactly as
// kikaku-record draws it, for the page to show before its program is loaded (poster.js).
//
// The recorder shows the frames of an animation one by one, back from the first read, with
// Shift+Left (a shot at each, named by its place: 0028-frame-01.png); the first frame of the
// first animation is the lesson's first presented frame. Each poster, poster-LANG.bin, is
// one raw deflate stream of the picture's palette (16 colours, RGB, unused ones black) and
// its pixels, two to a byte (the left one in the high nibble), row by row: about 1.2 KB.
//
//   node web/make_posters.mjs KIKAKU_RECORD LINGUAS OUTPUT_DIR
import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { deflateRawSync, inflateSync } from 'node:zlib';

export const WIDTH = 640;
export const HEIGHT = 400;
export const COLOURS = 16;
// More than the first animation has frames before the first read: the recorder stops at
// the lesson's first frame, and the keys left over run out there (its status 3).
const FRAMES_BACK = 64;
const FIRST_FRAME = /-frame-01\.png$/;

// --- just enough PNG for the recorder's shots: 8-bit RGB, not interlaced ---------------------

function paeth(a, b, c) {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The RGB bytes of the shot in `bytes`.
export function shotPixels(bytes) {
  let header = null;
  const idat = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      const [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      header = { width, height, depth: body[8], colour: body[9], interlace: body[12] };
    }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const plain = header && header.depth === 8 && header.colour === 2 && header.interlace === 0;
  if (!plain || header.width !== WIDTH || header.height !== HEIGHT) {
    throw new Error('a shot that is not a 640 x 400 RGB PNG');
  }
  const stride = WIDTH * 3;
  const data = inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(HEIGHT * stride);
  for (let y = 0; y < HEIGHT; y += 1) {
    const filter = data[y * (stride + 1)];
    for (let i = 0; i < stride; i += 1) {
      const a = i >= 3 ? out[y * stride + i - 3] : 0;
      const b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= 3 ? out[(y - 1) * stride + i - 3] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      out[y * stride + i] = (data[y * (stride + 1) + 1 + i] + predictor) & 0xff;
    }
  }
  return out;
}

// --- the poster ---------------------------------------------------------------------------

// The poster of a picture of RGB bytes: at most 16 colours.
export function encodePoster(rgb) {
  const palette = Buffer.alloc(COLOURS * 3);
  const indices = new Map();
  const packed = Buffer.alloc((WIDTH * HEIGHT) / 2);
  for (let p = 0; p < WIDTH * HEIGHT; p += 1) {
    const colour = rgb.readUIntBE(p * 3, 3);
    let index = indices.get(colour);
    if (index === undefined) {
      index = indices.size;
      if (index === COLOURS) throw new Error('a first frame of more than 16 colours');
      indices.set(colour, index);
      palette.writeUIntBE(colour, index * 3, 3);
    }
    packed[p >> 1] |= p % 2 === 0 ? index << 4 : index;
  }
  return deflateRawSync(Buffer.concat([palette, packed]), { level: 9 });
}

const run = promisify(execFile);

// The lesson's first frame in `language`, RGB, as `record` (kikaku-record) draws it.
export async function firstFrame(record, language) {
  const shots = mkdtempSync(join(tmpdir(), 'kikaku-poster-'));
  try {
    const keys = '<S-Left>'.repeat(FRAMES_BACK);
    await run(record, ['--keys', keys, '--shots', shots, '--lang', language]).catch((error) => {
      if (error.code !== 3) throw error;
    });
    const first = readdirSync(shots).filter((name) => FIRST_FRAME.test(name)).sort().at(-1);
    if (!first) throw new Error(`kikaku-record showed no first frame in ${language}`);
    return shotPixels(readFileSync(join(shots, first)));
  } finally {
    rmSync(shots, { recursive: true, force: true });
  }
}

// Writes poster-LANG.bin for each of `languages` into `out`.
export async function makePosters(record, languages, out) {
  mkdirSync(out, { recursive: true });
  await Promise.all(
    languages.map(async (language) => {
      const poster = encodePoster(await firstFrame(record, language));
      writeFileSync(join(out, `poster-${language}.bin`), poster);
    }),
  );
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [record, linguas, out] = process.argv.slice(2);
  try {
    if (!record || !linguas || !out) {
      throw new Error('usage: make_posters.mjs KIKAKU_RECORD LINGUAS OUTPUT_DIR');
    }
    const languages = readFileSync(linguas, 'utf8').match(/[A-Za-z_]+/g) ?? [];
    await makePosters(resolve(record), languages, resolve(out));
  } catch (error) {
    console.error(`make_posters: ${error.message}`);
    process.exit(1);
  }
}
