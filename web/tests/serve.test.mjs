// web/serve.mjs over plain HTTP: only its folder, clear answers to bad requests and
// methods, validators, the precompressed copies, the security headers, files it cannot read
// (it answers and goes on), and one line and status 2 for a bad command line.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import {
  chmodSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import fs from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { serve } from '../serve.mjs';

const SERVE = join(dirname(fileURLToPath(import.meta.url)), '../serve.mjs');
const POLICY = "default-src 'none'; script-src 'self'";
const PAGE = `<!DOCTYPE html><meta http-equiv="Content-Security-Policy"\n  content="${POLICY}"><title>t</title>`;
const SCRIPT = 'console.log("the page\'s script");\n'.repeat(50);
const OLD = new Date('2020-01-01T00:00:00Z');

let top;
let server;
let base;

before(async () => {
  top = mkdtempSync(join(tmpdir(), 'kikaku-serve-'));
  const site = join(top, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(top, 'secret.txt'), 'outside\n');
  writeFileSync(join(top, 'secret.txt.gz'), gzipSync('outside\n'));
  // A sibling folder whose name begins with the site's.
  mkdirSync(join(top, 'site-private'));
  writeFileSync(join(top, 'site-private', 'secret.txt'), 'outside\n');
  writeFileSync(join(site, 'index.html'), PAGE);
  writeFileSync(join(site, 'sub', 'index.html'), PAGE);
  writeFileSync(join(site, 'a.js'), SCRIPT);
  writeFileSync(join(site, 'a.js.gz'), gzipSync(SCRIPT));
  writeFileSync(join(site, 'a.js.br'), brotliCompressSync(SCRIPT));
  symlinkSync(join(top, 'secret.txt'), join(site, 'out.txt'));
  symlinkSync(top, join(site, 'up'));
  symlinkSync(join(site, 'a.js'), join(site, 'in.js'));
  // A precompressed copy that links out of the folder.
  writeFileSync(join(site, 'c.txt'), 'inside\n');
  symlinkSync(join(top, 'secret.txt.gz'), join(site, 'c.txt.gz'));
  ({ server, url: base } = await serve(site, 0, {
    cacheControl: (path) => (path.endsWith('.html') ? 'no-cache' : 'max-age=600'),
  }));
});

after(() => {
  server.close();
  rmSync(top, { recursive: true, force: true });
});

// One request with a raw path, as a client may send it, to the server at `at`; resolves to
// { status, headers, body }.
function get(path, { method = 'GET', headers = {}, at = base } = {}) {
  return new Promise((done, fail) => {
    const { hostname, port } = new URL(at);
    const sent = request({ hostname, port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const body = Buffer.concat(chunks);
        done({ status: response.statusCode, headers: response.headers, body });
      });
    });
    sent.on('error', fail);
    sent.end();
  });
}

test('each address gets its answer: the folder’s files, and nothing outside it', async () => {
  const cases = [
    ['/', 200, PAGE],
    ['/index.html?x=1', 200, PAGE],
    ['/sub/', 200, PAGE],
    ['/a.js', 200, SCRIPT],
    ['/in.js', 200, SCRIPT], // a link that stays inside
    ['/out.txt', 404], // a link to a file outside
    ['/up/secret.txt', 404], // a link to a folder outside
    ['/../secret.txt', 404],
    ['/%2e%2e/secret.txt', 404],
    ['/..%2fsite-private/secret.txt', 404], // a sibling folder named like the site
    ['/../site-private/secret.txt', 404],
    ['/c.txt', 200, 'inside\n'],
    ['/sub', 404], // a folder is no file
    ['/no/such/page', 404],
    ['/%', 400],
    ['/%E0%A4%A', 400],
    ['/a.js%00', 400],
  ];
  for (const [path, status, body] of cases) {
    const answer = await get(path);
    assert.equal(answer.status, status, path);
    if (body !== undefined) assert.equal(answer.body.toString(), body, path);
    assert.equal(answer.headers['x-content-type-options'], 'nosniff', path);
  }
});

test('a method other than GET and HEAD gets 405 with Allow', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
    const answer = await get('/a.js', { method });
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, 'GET, HEAD', method);
  }
  const head = await get('/a.js', { method: 'HEAD' });
  assert.deepEqual([head.status, head.body.length], [200, 0]);
  assert.equal(Number(head.headers['content-length']), SCRIPT.length);
});

test('the page comes with its security headers and each file with its Cache-Control', async () => {
  const page = await get('/');
  assert.equal(page.headers['content-security-policy'], POLICY);
  assert.equal(page.headers['referrer-policy'], 'no-referrer');
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.equal(page.headers['cache-control'], 'no-cache');
  const script = await get('/a.js');
  assert.equal(script.headers['content-security-policy'], undefined);
  assert.equal(script.headers['cache-control'], 'max-age=600');
});

test('the precompressed copy the browser accepts is sent, with Content-Encoding', async () => {
  const cases = [
    ['/a.js', 'gzip, deflate, br', 'br'],
    ['/a.js', 'gzip', 'gzip'],
    ['/a.js', 'br;q=0, gzip;q=0.5', 'gzip'],
    ['/a.js', 'br;q=0, gzip;q=0, *', undefined], // "*" stands for the encodings not named
    ['/a.js', 'br;q=0, *', 'gzip'],
    ['/a.js', '*', 'br'],
    ['/a.js', 'br;q=0.5, gzip', 'gzip'], // the most wanted
    ['/a.js', 'GZIP; Q=1', 'gzip'],
    ['/a.js', 'identity', undefined],
    ['/a.js', undefined, undefined],
    ['/', 'br', undefined], // no copy was written
    ['/c.txt', 'gzip', undefined], // its copy lies outside the folder
  ];
  for (const [path, accept, encoding] of cases) {
    const answer = await get(path, { headers: accept ? { 'Accept-Encoding': accept } : {} });
    const what = `${path} with ${accept}`;
    assert.equal(answer.status, 200, what);
    assert.equal(answer.headers['content-encoding'], encoding, what);
    assert.equal(answer.headers.vary, 'Accept-Encoding', what);
    assert.equal(Number(answer.headers['content-length']), answer.body.length, what);
    const [type, plain] = {
      '/': ['text/html; charset=utf-8', PAGE],
      '/a.js': ['text/javascript; charset=utf-8', SCRIPT],
      '/c.txt': ['application/octet-stream', 'inside\n'],
    }[path];
    assert.equal(answer.headers['content-type'], type, what);
    const body =
      encoding === 'br'
        ? brotliDecompressSync(answer.body)
        : encoding === 'gzip'
          ? gunzipSync(answer.body)
          : answer.body;
    assert.equal(body.toString(), plain, what);
  }
});

test('a browser’s copy that is still good gets 304, by ETag or by date', async () => {
  const first = await get('/a.js', { headers: { 'Accept-Encoding': 'gzip' } });
  const { etag } = first.headers;
  const modified = first.headers['last-modified'];
  assert.ok(etag && modified);
  const plain = await get('/a.js');
  assert.notEqual(plain.headers.etag, etag, 'each encoding has its own tag');
  const cases = [
    [{ 'If-None-Match': etag }, 304],
    [{ 'If-None-Match': `"other", ${etag}` }, 304],
    [{ 'If-None-Match': `W/${etag}` }, 304], // weakened by a proxy: still the same content
    [{ 'If-None-Match': `"other", W/${etag}` }, 304],
    [{ 'If-None-Match': '"other"' }, 200],
    [{ 'If-None-Match': plain.headers.etag }, 200], // the plain file's tag, for the gzipped one
    [{ 'If-Modified-Since': modified }, 304],
    [{ 'If-Modified-Since': OLD.toUTCString() }, 200],
    [{ 'If-None-Match': '"other"', 'If-Modified-Since': modified }, 200], // the tag decides
  ];
  for (const [headers, status] of cases) {
    const answer = await get('/a.js', { headers: { 'Accept-Encoding': 'gzip', ...headers } });
    assert.equal(answer.status, status, JSON.stringify(headers));
    if (status === 304) assert.equal(answer.body.length, 0);
  }
});

// A file removed, or replaced by a folder, between the server's look at it and its opening
// (a redeploy while it serves): the hook does that to the file right before it is opened.
test('a file that goes away while it is asked for gets 404, and the server goes on', async (t) => {
  const site = join(top, 'site');
  const open = fs.open;
  const cases = [
    ['gone.js', (file) => rmSync(file)],
    [
      'folder.js',
      (file) => {
        rmSync(file);
        mkdirSync(file);
      },
    ],
  ];
  for (const [name, change, encoding] of cases) {
    const file = join(site, name);
    writeFileSync(file, SCRIPT);
    writeFileSync(`${file}.gz`, gzipSync(SCRIPT));
    const hook = t.mock.method(fs, 'open', async (path, ...rest) => {
      if (path.endsWith(`/${name}`) || path.endsWith(`/${name}.gz`)) change(file);
      return open(path, ...rest);
    });
    const what = `${name} ${encoding ?? ''}`;
    const headers = encoding ? { 'Accept-Encoding': encoding } : {};
    const answer = await get(`/${name}`, { headers });
    hook.mock.restore();
    assert.equal(answer.status, 404, what);
    assert.equal(answer.body.toString(), 'not found\n', what);
    assert.equal((await get('/a.js')).status, 200, `${what}: still serving`);
    rmSync(file, { recursive: true, force: true });
    rmSync(`${file}.gz`, { force: true });
  }
});

// A redeploy that removes a file's precompressed copy between the server's look and its
// opening: the file itself is sent, whole and unencoded.
test('a precompressed copy that goes away gives way to the file itself', async (t) => {
  const file = join(top, 'site', 'copy-gone.js');
  writeFileSync(file, SCRIPT);
  writeFileSync(`${file}.gz`, gzipSync(SCRIPT));
  const open = fs.open;
  const hook = t.mock.method(fs, 'open', async (path, ...rest) => {
    if (path.endsWith('/copy-gone.js.gz')) rmSync(path);
    return open(path, ...rest);
  });
  const answer = await get('/copy-gone.js', { headers: { 'Accept-Encoding': 'gzip' } });
  hook.mock.restore();
  rmSync(file);
  assert.equal(answer.status, 200);
  assert.equal(answer.headers['content-encoding'], undefined);
  assert.equal(answer.body.toString(), SCRIPT);
});

// A file the server may not read. Root reads every file whatever its mode, so as root (as CI
// runs) the server runs as "nobody", to whom a file of mode 000 is closed, as to any user.
test('a file the server may not read gets 403, and the server goes on', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'kikaku-serve-rights-'));
  const site = join(dir, 'site');
  mkdirSync(site);
  copyFileSync(SERVE, join(dir, 'serve.mjs'));
  writeFileSync(join(site, 'open.js'), SCRIPT);
  writeFileSync(join(site, 'closed.js'), SCRIPT);
  writeFileSync(join(site, 'half.js'), SCRIPT);
  writeFileSync(join(site, 'half.js.gz'), gzipSync(SCRIPT));
  for (const file of ['closed.js', 'half.js.gz']) chmodSync(join(site, file), 0o000);
  chmodSync(dir, 0o755);
  const asRoot = process.getuid?.() === 0;
  const server = spawn(process.execPath, [join(dir, 'serve.mjs'), site, '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    ...(asRoot ? { uid: 65534, gid: 65534 } : {}),
  });
  try {
    const at = await new Promise((done, fail) => {
      let out = '';
      server.stdout.on('data', (chunk) => {
        out += chunk;
        const found = out.match(/http:\/\/[0-9.:]+\//);
        if (found) done(found[0]);
      });
      server.on('exit', (code) => fail(new Error(`serve.mjs exited with ${code}`)));
    });
    const cases = [
      ['/closed.js', {}, 403],
      ['/half.js', { 'Accept-Encoding': 'gzip' }, 200], // its copy is closed: the file itself
      ['/half.js', {}, 200],
      ['/closed.js', { 'If-None-Match': '*' }, 403],
      ['/open.js', {}, 200],
    ];
    for (const [path, headers, status] of cases) {
      const answer = await get(path, { headers, at });
      assert.equal(answer.status, status, `${path} ${JSON.stringify(headers)}`);
      if (status === 200) assert.equal(answer.body.toString(), SCRIPT, path);
      assert.equal(answer.headers['content-encoding'], undefined, path);
    }
    const head = await get('/closed.js', { method: 'HEAD', at });
    assert.deepEqual([head.status, head.body.length], [403, 0]);
    assert.equal(server.exitCode, null, 'still serving');
  } finally {
    server.kill();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a bad command line prints one line and exits with status 2', () => {
  const cases = [
    [[top, 'abc'], /abc is not a port/],
    [[top, '70000'], /70000 is not a port/],
    [[top, '-1'], /-1 is not a port/],
    [[join(top, 'missing')], /there is no folder/],
    [[join(top, 'secret.txt')], /is not a folder/],
    [[], /usage/],
  ];
  for (const [args, message] of cases) {
    const run = spawnSync(process.execPath, [SERVE, ...args], { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 2, args.join(' '));
    assert.match(run.stderr, message);
    assert.equal(run.stderr.trim().split('\n').length, 1, `one line: ${run.stderr}`);
  }
});
