// What the delivery tests share: builds of the page made from the built one (each with a
// marker in its page, its kikaku.js and its kikaku.wasm, and its own loader and service
// worker, as the build writes them), a static host that serves a folder with the caching
// headers of a real one and can break kikaku.wasm mid-download, and headless Chromium on
// a profile of its own that outlives a page, as a returning visitor's browser does.
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { connect, createServer as netCreateServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

import { chromium } from 'playwright-core';

import { makeSite, siteName } from '../make_site.mjs';
import { handler } from '../serve.mjs';
import { CHROMIUM_ARGS, SITE_DIR, chromiumOnPath, opens } from './harness.mjs';

// The page's files under their plain names, as the build makes the site from them.
const PLAIN_DIR = process.env.KIKAKU_PLAIN ?? join(dirname(SITE_DIR), 'page');

export const temporary = (name) => mkdtempSync(join(tmpdir(), `kikaku-${name}-`));

// The cache name of the build in `dir`.
export function cacheOf(dir) {
  return readFileSync(join(dir, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];
}

// A wasm custom section "kikaku-build" holding `text`: a module with it is still the same
// program, and a different file.
function customSection(text) {
  const name = Buffer.from('kikaku-build');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(text)]);
  const size = [];
  for (let n = payload.length; ; ) {
    const byte = n & 0x7f;
    n >>>= 7;
    size.push(n ? byte | 0x80 : byte);
    if (!n) break;
  }
  return Buffer.concat([Buffer.from([0]), Buffer.from(size), payload]);
}

// Appends to the file `name` in `dir`.
function append(dir, name, text) {
  const path = join(dir, name);
  writeFileSync(path, Buffer.concat([readFileSync(path), Buffer.from(text)]));
}

// A build of the page in a new folder, made as the build makes it (make_site.mjs) from the
// page's files with `marker` in its index.html (<meta name="kikaku-build">), its page.css
// (the custom property --kikaku-build), its kikaku.js (window.kikakuBuild) and its
// kikaku.wasm (`padding` bytes more). Resolves to its folder.
export function makeBuild(marker, padding) {
  const plain = temporary(`plain-${marker}`);
  const dir = temporary(`build-${marker}`);
  try {
    cpSync(PLAIN_DIR, plain, { recursive: true });
    const page = join(plain, 'index.html');
    writeFileSync(
      page,
      readFileSync(page, 'utf8').replace(
        '<head>',
        `<head>\n<meta name="kikaku-build" content="${marker}">`,
      ),
    );
    append(plain, 'page.css', `\n:root { --kikaku-build: ${marker}; }\n`);
    append(plain, 'kikaku.js', `\nwindow.kikakuBuild = '${marker}';\n`);
    append(plain, 'kikaku.wasm', customSection(marker.repeat(padding)));
    makeSite(plain, dir);
  } finally {
    rmSync(plain, { recursive: true, force: true });
  }
  return dir;
}

// The file of the build in `dir` for `name` ("kikaku.wasm"), named by its content.
export const fileOf = (dir, name) => join(dir, siteName(dir, name));

// Publishes the build in `from` to the host's folder `to`, as an upload does: the old files
// go, the new ones come.
export function publish(from, to) {
  for (const name of readdirSync(to)) rmSync(join(to, name), { recursive: true, force: true });
  cpSync(from, to, { recursive: true });
}

export const wasmSize = (dir) => statSync(fileOf(dir, 'kikaku.wasm')).size;

// Serves `dir` as a static host does, with `cacheControl` (see serve.mjs's handler). Every
// answer is logged as { path, status, bytes } (bytes: of the body sent). While
// `faults.drop(path)` is true, the file at `path` breaks off halfway, as a dropped
// connection does; while `faults.stall(path)` is, it stops halfway and the connection stays
// open, bringing nothing more, as a stalled link does; where `faults.hold(path)` gives a
// promise, it stops halfway until that promise settles, then brings the rest, as a slow
// link does at a moment a test can count on. offline() drops every connection from then on, as a lost network does,
// and online() ends that. Resolves to { url, log, faults, offline, online, close }.
export async function host(dir, { cacheControl } = {}) {
  const serveFile = handler(dir, { cacheControl });
  const log = [];
  const faults = { drop: () => false, stall: () => false, hold: () => null };
  let down = false;
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    let bytes = 0;
    const write = response.write.bind(response);
    response.write = (chunk, ...rest) => {
      bytes += chunk.length;
      return write(chunk, ...rest);
    };
    response.on('finish', () => log.push({ path, status: response.statusCode, bytes }));
    if (faults.drop(path)) {
      const body = readFileSync(join(dir, path));
      response.writeHead(200, { 'Content-Length': body.length });
      response.write(body.subarray(0, body.length >> 1));
      setTimeout(() => response.destroy(), 100);
      return;
    }
    if (faults.stall(path)) {
      const body = readFileSync(join(dir, path));
      response.writeHead(200, { 'Content-Length': body.length });
      response.write(body.subarray(0, body.length >> 1));
      return;
    }
    const held = faults.hold(path);
    if (held) {
      const body = readFileSync(join(dir, path));
      const type = path.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
      response.writeHead(200, { 'Content-Length': body.length, 'Content-Type': type });
      response.write(body.subarray(0, body.length >> 1));
      held.then(() => response.end(body.subarray(body.length >> 1)));
      return;
    }
    serveFile(request, response);
  });
  server.on('connection', (socket) => {
    if (down) socket.destroy();
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const offline = () => {
    down = true;
    server.closeAllConnections();
  };
  const online = () => (down = false);
  const close = opens(() => {
    server.closeAllConnections();
    return new Promise((done) => server.close(done));
  });
  return { url, log, faults, server, offline, online, close };
}

// Headless Chromium on a fresh profile. Resolves to { context, errors, close }: `errors`
// lists every uncaught error of its pages.
export async function launchChromium() {
  const profile = temporary('chromium');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1000, height: 800 },
  });
  const errors = [];
  const watch = (page) => page.on('pageerror', (error) => errors.push(error.message));
  context.pages().forEach(watch);
  context.on('page', watch);
  const close = opens(async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  });
  return { context, errors, close };
}

// In a page: which build it runs, the markers of its index.html, page.css and kikaku.js,
// and the size of the kikaku.wasm it loaded.
export const shownBuild = () => ({
  page: document.querySelector('meta[name="kikaku-build"]')?.content ?? null,
  style:
    getComputedStyle(document.documentElement).getPropertyValue('--kikaku-build').trim() || null,
  program: window.kikakuBuild ?? null,
  wasm: window.kikaku.wasm.received,
});

// Which build the Playwright page `page` runs (shownBuild).
export const buildShown = (page) => page.evaluate(shownBuild);

// A slow link in front of the server at `port`, as a school's line is: each way it carries
// `bytesPerSecond`, shared fairly by the connections that have something to send, and
// every byte arrives half a round trip after it was sent. It carries everything the
// browser asks, its service worker's requests too. Resolves to { url, sent, close }:
// sent() is the bytes that came down the link.
export async function slowLink(port, { roundTripMs = 400, bytesPerSecond = 50000 } = {}) {
  const PIECE = 1460;
  let sent = 0;
  // A direction of the link: the flows waiting to send, served in turn.
  const direction = (down) => {
    const waiting = [];
    let busy = false;
    const pump = () => {
      const flow = waiting.shift();
      if (!flow) {
        busy = false;
        return;
      }
      busy = true;
      const piece = flow.pieces.shift();
      if (flow.pieces.length > 0) waiting.push(flow);
      const last = flow.pieces.length === 0;
      setTimeout(() => {
        if (down) sent += piece.length;
        if (!flow.to.destroyed) flow.to.write(piece);
        if (last && flow.ended && !flow.to.destroyed) flow.to.end();
      }, roundTripMs / 2);
      setTimeout(pump, (piece.length / bytesPerSecond) * 1000);
    };
    return (to) => {
      const flow = { to, pieces: [], ended: false };
      return {
        send(chunk) {
          for (let at = 0; at < chunk.length; at += PIECE) {
            flow.pieces.push(chunk.subarray(at, at + PIECE));
          }
          if (!waiting.includes(flow)) waiting.push(flow);
          if (!busy) pump();
        },
        end() {
          flow.ended = true;
          if (flow.pieces.length === 0) setTimeout(() => flow.to.end(), roundTripMs / 2);
        },
      };
    };
  };
  const down = direction(true);
  const up = direction(false);
  const proxy = netCreateServer((client) => {
    const server = connect(port, '127.0.0.1');
    const toServer = up(server);
    const toClient = down(client);
    client.on('data', (chunk) => toServer.send(chunk));
    server.on('data', (chunk) => toClient.send(chunk));
    client.on('end', () => toServer.end());
    server.on('end', () => toClient.end());
    client.on('error', () => server.destroy());
    server.on('error', () => client.destroy());
    client.on('close', () => server.destroy());
  });
  await new Promise((done) => proxy.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    sent: () => sent,
    close: opens(() => new Promise((done) => proxy.close(done))),
  };
}
