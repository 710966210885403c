// A small static web server for the built page, on 127.0.0.1 only.
//
//   node serve.mjs DIR [PORT]   serves DIR on PORT (default 8080) or the next free port, and
//                               prints the address to open
//
// It serves only the files under DIR (symbolic links are followed only while they stay
// inside it), the .br or .gz file the build wrote beside a file when the browser accepts it,
// validators (ETag, Last-Modified) that let a browser ask whether its copy is still good,
// and the page's security headers. The tests import serve() and ask for port 0 (any free
// port).
import { readFileSync, createReadStream, statSync } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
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
  const inside = (file) => file === root || file.startsWith(root + sep);
  if (!inside(named)) throw new Refusal(404);
  const real = await realpath(named).catch(() => null);
  if (real === null || !inside(real)) throw new Refusal(404);
  const info = await stat(real);
  if (!info.isFile()) throw new Refusal(404);
  return { file: real, info };
}

// The encodings an Accept-Encoding header allows (q > 0).
function accepted(header = '') {
  const names = new Set();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && (!q || Number(q.slice(2)) > 0)) names.add(name);
  }
  return names;
}

// The precompressed copy of `file` to send, if the browser takes one and the build wrote
// it.
async function variantFor(file, acceptEncoding) {
  const names = accepted(acceptEncoding);
  for (const { name, suffix } of ENCODINGS) {
    if (!names.has(name) && !names.has('*')) continue;
    const copy = await stat(file + suffix).catch(() => null);
    if (copy?.isFile()) {
      return { file: file + suffix, info: copy, encoding: name };
    }
  }
  return { file, info: null, encoding: null };
}

// The page's own Content-Security-Policy, from its <meta http-equiv>, to send as a header.
function policyOf(file) {
  const html = readFileSync(file, 'utf8');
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

async function answer(root, options, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: ALLOWED, ...SECURITY }).end();
    return;
  }
  let found;
  try {
    found = await fileFor(root, request.url);
  } catch (error) {
    if (!(error instanceof Refusal)) throw error;
    const text = error.status === 400 ? 'bad request\n' : 'not found\n';
    response
      .writeHead(error.status, { 'Content-Type': 'text/plain; charset=utf-8', ...SECURITY })
      .end(request.method === 'HEAD' ? undefined : text);
    return;
  }
  const { file, info } = found;
  const sent = await variantFor(file, request.headers['accept-encoding']);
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
    const policy = policyOf(file);
    if (policy) headers['Content-Security-Policy'] = policy;
  }
  if (fresh(request, etag, info.mtimeMs)) {
    response.writeHead(304, headers).end();
    return;
  }
  if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
  headers['Content-Length'] = (sent.info ?? info).size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else createReadStream(sent.file).pipe(response);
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
      root ??= await realpath(named);
      await answer(root, options, request, response);
    })().catch(() => response.destroy());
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
