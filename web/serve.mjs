// A small static web server for the built page, on 127.0.0.1 only.
//
//   node serve.mjs DIR [PORT]   serves DIR on PORT (default 8080) or the next free port, and
//                               prints the address to open
//
// It serves only the files under DIR (symbolic links are followed only while they stay
// inside it), the .br or .gz file the build wrote beside a file when the browser accepts it
// (under the same rule), validators (ETag, Last-Modified) that let a browser ask whether its
// copy is still good, and the page's security headers. A file it cannot read (its rights, or
// one removed or replaced while it is served, as a redeploy does) gets 403, 404 or 500, and
// the server goes on. The tests import serve() and ask for port 0 (any free port).
import { statSync } from 'node:fs';
// Called through the module's object, so that a test can step in between the look at a file
// and its opening (a redeploy there).
import fs from 'node:fs/promises';
import { createServer } from 'node:http';
import { pipeline } from 'node:stream';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.gz': 'application/gzip',
  '.br': 'application/octet-stream',
};
const HOST = '127.0.0.1';
const PORTS_TRIED = 100;
const ALLOWED = 'GET, HEAD';
// The precompressed files the build writes, best first.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];
const SECURITY = {
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};
// What every file gets by default: a browser keeps it but asks before each use.
const NO_CACHE = () => 'no-cache';

class Refusal extends Error {
  constructor(status) {
    super(String(status));
    this.status = status;
  }
}

// What a refused request is told.
const REFUSALS = {
  400: 'bad request\n',
  403: 'forbidden\n',
  404: 'not found\n',
  500: 'server error\n',
};

// The answer to a file system's error: a file the server may not read is forbidden, one that
// went away (or became a folder) is not found, anything else is the server's fault.
function statusOf(error) {
  if (error instanceof Refusal) return error.status;
  const code = error?.code;
  if (code === 'EACCES' || code === 'EPERM') return 403;
  if (['ENOENT', 'ENOTDIR', 'EISDIR', 'ELOOP'].includes(code)) return 404;
  return 500;
}

// Whether `file` (a real path) lies in `root`: the separator keeps a sibling folder whose
// name begins with the root's (site-private beside site) out.
const inside = (root, file) => file === root || file.startsWith(root + sep);

// The file that `url` names under `root` (a real path), or a Refusal: 400 for an address
// that is not one, 404 for anything outside `root` or missing.
async function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    throw new Refusal(400);
  }
  if (path.includes('\0')) throw new Refusal(400);
  const named = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  if (!inside(root, named)) throw new Refusal(404);
  const real = await fs.realpath(named).catch(() => null);
  if (real === null || !inside(root, real)) throw new Refusal(404);
  const info = await fs.stat(real);
  if (!info.isFile()) throw new Refusal(404);
  return { file: real, info };
}

// The encodings of ENCODINGS that an Accept-Encoding header allows, the most wanted first:
// an encoding it names takes its own q, one it does not name takes that of "*", and q=0
// refuses.
function accepted(header = '') {
  const wanted = new Map();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.toLowerCase().split(';').map((p) => p.trim());
    const q = parameters.find((p) => p.startsWith('q='));
    if (name) wanted.set(name, q === undefined ? 1 : Number(q.slice(2)) || 0);
  }
  const quality = (name) => wanted.get(name) ?? wanted.get('*') ?? 0;
  return ENCODINGS.filter(({ name }) => quality(name) > 0).sort(
    (a, b) => quality(b.name) - quality(a.name),
  );
}

// The precompressed copy of `file` to send, if the browser takes one and the build wrote
// it inside `root`.
async function variantFor(root, file, acceptEncoding) {
  for (const { name, suffix } of accepted(acceptEncoding)) {
    const real = await fs.realpath(file + suffix).catch(() => null);
    if (real === null || !inside(root, real)) continue;
    const copy = await fs.stat(real).catch(() => null);
    if (copy?.isFile()) return { file: real, encoding: name };
  }
  return { file, encoding: null };
}

// The page's own Content-Security-Policy, from its <meta http-equiv>, to send as a header.
async function policyOf(file) {
  const html = await fs.readFile(file, 'utf8');
  const meta = html.match(/http-equiv="Content-Security-Policy"\s+content="([^"]*)"/i);
  return meta ? meta[1] : null;
}

// Whether the browser's copy, as its validators describe it, is the one we have.
function fresh(request, etag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) {
    return match
      .split(',')
      .map((tag) => tag.trim().replace(/^W\//, ''))
      .some((tag) => tag === etag || tag === '*');
  }
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

// The refusal of `request` with `status`, or, once its headers are gone, the end of the
// connection (the browser sees an answer cut short rather than a wrong one).
function refuse(request, response, status) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response
    .writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...SECURITY })
    .end(request.method === 'HEAD' ? undefined : REFUSALS[status]);
}

// The file to send for `file` and its open handle. Opened before anything is said: a file
// that cannot be read is refused whole, and one removed after this is still read to its end.
// A precompressed copy that cannot be opened (unreadable, or removed by a redeploy since it
// was found) gives way to the file itself.
async function openSent(root, file, acceptEncoding) {
  const sent = await variantFor(root, file, acceptEncoding);
  if (sent.encoding === null) return { sent, handle: await fs.open(file, 'r') };
  try {
    return { sent, handle: await fs.open(sent.file, 'r') };
  } catch {
    return { sent: { file, encoding: null }, handle: await fs.open(file, 'r') };
  }
}

async function answer(root, options, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: ALLOWED, ...SECURITY }).end();
    return;
  }
  const { file, info } = await fileFor(root, request.url);
  const { sent, handle } = await openSent(root, file, request.headers['accept-encoding']);
  try {
    await send(root, options, request, response, { file, info, sent, handle });
  } catch (error) {
    await handle.close();
    throw error;
  }
}

// Sends the file opened as `handle` (the file that was asked for or its precompressed copy),
// and closes it.
async function send(root, options, request, response, { file, info, sent, handle }) {
  const opened = await handle.stat();
  if (!opened.isFile()) throw new Refusal(404);
  const type = extname(file);
  const version = `${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}`;
  const etag = `"${version}${sent.encoding ? `-${sent.encoding}` : ''}"`;
  const headers = {
    'Content-Type': TYPES[type] ?? 'application/octet-stream',
    ETag: etag,
    'Last-Modified': info.mtime.toUTCString(),
    Vary: 'Accept-Encoding',
    ...SECURITY,
  };
  const cacheControl = options.cacheControl(file.slice(root.length).split(sep).join('/'));
  if (cacheControl) headers['Cache-Control'] = cacheControl;
  if (type === '.html') {
    const policy = await policyOf(file);
    if (policy) headers['Content-Security-Policy'] = policy;
  }
  if (fresh(request, etag, info.mtimeMs)) {
    await handle.close();
    response.writeHead(304, headers).end();
    return;
  }
  if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
  headers['Content-Length'] = opened.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    await handle.close();
    response.end();
    return;
  }
  // A read that fails now, its headers sent, ends the connection; the stream closes the file.
  pipeline(handle.createReadStream(), response, () => {});
}

// The request handler that serves `dir` (a folder that exists). Options:
//   cacheControl(path): the Cache-Control header for the file at `path` ("/index.html"),
//                       or null for none; by default "no-cache" for every file.
export function handler(dir, { cacheControl = NO_CACHE } = {}) {
  const named = resolve(dir);
  let info;
  try {
    info = statSync(named);
  } catch {
    throw new Error(`there is no folder ${dir}`);
  }
  if (!info.isDirectory()) throw new Error(`${dir} is not a folder`);
  let root = null;
  const options = { cacheControl };
  return (request, response) => {
    (async () => {
      root ??= await fs.realpath(named);
      await answer(root, options, request, response);
    })().catch((error) => refuse(request, response, statusOf(error)));
  };
}

function listen(server, port) {
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, HOST, () => {
      server.off('error', fail);
      done();
    });
  });
}

// Whether `port` is one to listen on: a whole number from 0 (any free port) to 65535.
export function validPort(port) {
  return Number.isInteger(port) && port >= 0 && port <= 65535;
}

// Serves `dir` on `port`, or on the next free port after it (port 0: any free port), with
// the handler's `options`. Resolves to { server, url }.
export async function serve(dir, port = 8080, options = {}) {
  if (!validPort(port)) throw new Error(`${port} is not a port (0 to 65535)`);
  const server = createServer(handler(dir, options));
  for (let tried = 0; ; tried += 1) {
    const next = port === 0 ? 0 : port + tried;
    try {
      await listen(server, next);
      break;
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || port === 0 || tried + 1 >= PORTS_TRIED || next >= 65535) {
        throw new Error(
          error.code === 'EADDRINUSE'
            ? `no free port from ${port} to ${next}`
            : `cannot listen on ${HOST}:${next}: ${error.code ?? error.message}`,
        );
      }
    }
  }
  return { server, url: `http://${HOST}:${server.address().port}/` };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, portText, ...rest] = process.argv.slice(2);
  const port = portText === undefined ? 8080 : Number(portText);
  const fail = (message) => {
    console.error(`serve.mjs: ${message}`);
    process.exit(2);
  };
  if (!dir || rest.length > 0) fail('usage: node serve.mjs DIR [PORT]');
  if (!/^\d+$/.test(portText ?? '8080') || !validPort(port)) {
    fail(`${portText} is not a port (0 to 65535)`);
  }
  try {
    const { url } = await serve(dir, port);
    console.log(`kikaku: the lesson is at ${url} — open it in a web browser (Ctrl+C stops)`);
  } catch (error) {
    fail(error.message);
  }
}
