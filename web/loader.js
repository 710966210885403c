// Loads the program: kikaku.js, and kikaku.wasm fetched alongside it (not after it), its
// bytes counted as they arrive and shown over the picture, and checks that the page's style
// arrived. A load that fails (the network drops, a file is missing, a file is of another
// version than the page, or the wasm is no program) says so in Japanese and English and
// offers to try again; a retry fetches again, past the browser's cache, only what failed.
// Once all have arrived and the program's first picture is shown, the service worker is
// registered (sw.js): it fills its cache after the page's own downloads, from the browser's
// copies, rather than downloading them a second time beside the page.
//
// The build gives every file an address that changes with its content, and writes those
// of kikaku.js and kikaku.wasm here (web/make_site.mjs).
//
// The one-file page (web/make_channels.mjs) carries both inline: kikaku.wasm as base64 in
// the data block #kikaku-wasm, and kikaku.js as the function window.kikakuProgram(Module);
// they are taken from there, checked the same way, and no worker is registered.
//
// glyphs.bin, the glyph rows the program does not carry, is fetched beside kikaku.wasm (or
// taken from the one-file page's #kikaku-glyphs) and checked the same way, but the program
// does not wait for it to start: it takes it at its first yield, after the first picture,
// from the promise Module.kikakuGlyphs (screen/web/packed_tables.cpp). One that fails is
// told then as the other files are, and fetched again at "Try again", the program waiting
// for it meanwhile.
//
// window.kikaku.wasm tells how far the load is: { received, total } in bytes.

import { bilingual } from './bilingual.js';

// The build writes the size and SHA-256 of its kikaku.wasm and the SHA-256 of its kikaku.js
// here.
const WASM_BYTES = Number('@KIKAKU_WASM_BYTES@');
const WASM_SHA256 = '@KIKAKU_WASM_SHA256@';
const PROGRAM_SHA256 = '@KIKAKU_PROGRAM_SHA256@';
const WASM_ADDRESS = './kikaku.wasm';
const GLYPHS_BYTES = Number('@KIKAKU_GLYPHS_BYTES@');
const GLYPHS_SHA256 = '@KIKAKU_GLYPHS_SHA256@';
const GLYPHS_ADDRESS = './glyphs.bin';
const PROGRAM_ADDRESS = './kikaku.js';
// The files' names in what the page says.
const WASM = 'kikaku.wasm';
const GLYPHS = 'glyphs.bin';
const PROGRAM = 'kikaku.js';
const STYLE = 'page.css';
// A download that brings nothing for this long has stalled.
const STALL_MS = 30000;
// Where the one-file page keeps kikaku.wasm.
const INLINE_WASM = 'kikaku-wasm';
const INLINE_GLYPHS = 'kikaku-glyphs';

const LOADING = ['読み込み中…', 'Loading…'];
const RETRY = ['もう一度試す', 'Try again'];

class LoadError extends Error {
  constructor(japanese, english) {
    super(english);
    this.japanese = japanese;
  }
}

const isHash = (text) => /^[0-9a-f]{64}$/.test(text);

// A Subresource Integrity value from a SHA-256 in hex.
const integrity = (hex) =>
  `sha256-${btoa(String.fromCharCode(...hex.match(/../g).map((byte) => parseInt(byte, 16))))}`;

const failedToFetch = (what) =>
  new LoadError(
    `${what} を読み込めませんでした。ネットワークを確かめてから、もう一度試してください。`,
    `${what} could not be loaded. Check the network, then try again.`,
  );

// A file of another build beside this page, or missing from the server: a release seen
// half uploaded.
const twoVersions = (what) =>
  new LoadError(
    `ページのファイルの版が合いません（${what} が別の版のものです）。新しい版の公開中かもしれません。少し待ってから、もう一度試してください。`,
    `The page's files are of two versions: ${what} is not this version's. A new version may be being published; wait a moment, then try again.`,
  );

function notServed(what, status) {
  if (status === 404) {
    return new LoadError(
      `${what} がサーバーにありません（HTTP 404）。ページのファイルの版が合っていません。新しい版の公開中かもしれません。少し待ってから、もう一度試してください。`,
      `${what} is not on the server (HTTP 404): the page's files are of two versions. A new version may be being published; wait a moment, then try again.`,
    );
  }
  return new LoadError(
    `${what} を読み込めませんでした（HTTP ${status}）。もう一度試してください。`,
    `${what} could not be loaded (HTTP ${status}). Try again.`,
  );
}

// The page's style ends with this custom property (web/make_site.mjs): a style cut off
// lacks it.
const wholeStyle = () =>
  getComputedStyle(document.documentElement).getPropertyValue('--kikaku-style').trim() === 'whole';

// An address past every cache: a file the browser refused or kept is fetched anew.
const fresh = (address, attempt) => (attempt > 1 ? `${address}?retry=${attempt}` : address);

const kilobytes = (bytes) => Math.round(bytes / 1024);

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export class Loader {
  // `status` is the element over the picture; `watch` is window.kikaku.
  constructor(status, watch) {
    this.status = status;
    this.watch = watch;
    this.wasm = null; // the promise of kikaku.wasm's bytes
    this.program = null; // the promise of kikaku.js's call for its instance
    this.style = null; // the promise of page.css applying
    this.glyphs = null; // the promise of glyphs.bin's bytes
    this.attempts = 0;
    // The downloaded kikaku.wasm and glyphs.bin, for the worker: [address, bytes, type].
    this.downloads = [];
    this.failure = null;
    this.done = false;
    this.progress = document.createElement('progress');
    this.progress.setAttribute('aria-label', WASM);
    this.count = document.createElement('span');
    this.count.setAttribute('aria-hidden', 'true');
    this.box = document.createElement('span');
    watch.wasm = { received: 0, total: Number.isFinite(WASM_BYTES) ? WASM_BYTES : null };
  }

  // Starts loading for `module` (window.Module); `setState` is the page's.
  start(module, setState) {
    this.setState = setState;
    this.module = module;
    module.instantiateWasm = (imports, receive) => {
      const called = this.called;
      this.called = null;
      called?.({ imports, receive });
      return {};
    };
    // Asked for once, by the program.
    let glyphs = null;
    Object.defineProperty(module, 'kikakuGlyphs', {
      configurable: true,
      get: () => (glyphs ??= this.glyphsWhenHere()),
    });
    this.attempt();
  }

  // Shows the load's progress or its failure in the status while there is one: false once
  // the program is loaded. The progress is updated in place, so that a screen reader hears
  // "Loading" once rather than at every chunk.
  show() {
    if (this.failure) {
      if (!this.status.contains(this.failure.box)) this.status.replaceChildren(this.failure.box);
      return true;
    }
    if (this.done) return false;
    if (!this.status.contains(this.box)) {
      this.box.replaceChildren(...bilingual(...LOADING), ' ', this.progress, ' ', this.count);
      this.status.replaceChildren(this.box);
    }
    const { received, total } = this.watch.wasm;
    if (total) this.progress.max = total;
    if (received > 0 || total) this.progress.value = received;
    this.count.textContent = total
      ? `${kilobytes(received)} / ${kilobytes(total)} KB`
      : `${kilobytes(received)} KB`;
    return true;
  }

  // What the status says after a failed load: the error and a button to try again, which
  // calls `retried`.
  failed(error, retried = () => this.attempt()) {
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.id = 'retry';
    // The status over the picture lets clicks through to it; its button takes them.
    retry.style.pointerEvents = 'auto';
    retry.append(...bilingual(...RETRY));
    retry.addEventListener('click', retried);
    // Each language on a line of its own, and the button under them.
    const box = document.createElement('span');
    const lineBreak = () => document.createElement('br');
    box.append(...bilingual(error.japanese, error.message, lineBreak()), lineBreak(), retry);
    this.failure = { box };
    this.setState('failed');
  }

  async attempt() {
    this.failure = null;
    this.attempts += 1;
    this.setState('loading');
    // Compiled as soon as it is here and checked, while kikaku.js and the style arrive.
    this.wasm ??= this.forgetOnFailure(
      'wasm',
      this.fetchWasm().then(({ bytes, compiled }) => compileOnce(bytes, compiled)),
    );
    this.program ??= this.forgetOnFailure('program', this.loadProgram());
    this.style ??= this.forgetOnFailure('style', this.loadStyle());
    // The program reports a glyphs.bin that failed, once it asks for it; until then that is
    // no error here, and a retry fetches it again.
    this.glyphs ??= this.forgetOnFailure('glyphs', this.fetchGlyphs());
    this.glyphs.catch(() => {});
    try {
      const [wasm, { imports, receive }] = await Promise.all([
        this.wasm,
        this.program,
        this.style,
      ]);
      performance.mark('kikaku: files here');
      // The page's downloads are done: once the first picture is shown, the worker takes its
      // files from the browser, the downloaded kikaku.wasm and glyphs.bin handed over.
      afterFirstPicture(() => this.handOverDownloads().then(registerWorker));
      let instance;
      try {
        instance = await WebAssembly.instantiate(wasm, imports);
        performance.mark('kikaku: wasm instantiated');
      } catch (error) {
        this.wasm = null;
        throw notThisProgram(error);
      }
      this.done = true;
      receive(instance);
    } catch (error) {
      this.failed(error instanceof LoadError ? error : failedToFetch(WASM));
    }
  }

  // A part that failed is fetched again at the next attempt; one that arrived is kept.
  forgetOnFailure(part, promise) {
    promise.catch(() => {
      if (this[part] === promise) this[part] = null;
    });
    return promise;
  }

  // Resolves to kikaku.js's request for an instance, { imports, receive }. A kikaku.js that
  // failed (or was another build's) is added again at a retry, from an address of its own
  // that no cache holds: it never ran.
  loadProgram() {
    return new Promise((resolve, reject) => {
      this.called = resolve;
      if (typeof window.kikakuProgram === 'function') {
        this.runInlineProgram(resolve, reject);
        return;
      }
      const script = document.createElement('script');
      const address = fresh(PROGRAM_ADDRESS, this.attempts);
      script.src = address;
      // The browser runs it only if it is this build's: another is as good as none.
      const known = isHash(PROGRAM_SHA256);
      if (known) script.integrity = integrity(PROGRAM_SHA256);
      const failed = async () => {
        script.remove();
        reject(await whyFailed(PROGRAM, address, known ? PROGRAM_SHA256 : null));
      };
      script.onerror = failed;
      // kikaku.js asks for its instance as it runs: a script that did not is no program.
      script.onload = () => {
        if (this.called === resolve) failed();
      };
      document.body.append(script);
    });
  }

  // Resolves once the whole of the page's style applies (the build ends it with a rule
  // that says so): as the page loaded it, or, once it failed or was cut off, added again
  // from an address that no cache holds. The one-file page's is inline.
  loadStyle() {
    const link = document.querySelector('link[rel="stylesheet"]');
    if (!link || wholeStyle()) return Promise.resolve();
    const base = link.getAttribute('href').split('?')[0];
    let loading = link;
    // The page's modules run once its style has loaded or failed; boot.js noted a failure.
    const failed = !window.kikakuBoot || window.kikakuBoot.failed.includes(link);
    if (failed || link.sheet || this.attempts > 1) {
      loading = link.cloneNode();
      loading.href = fresh(base, Math.max(this.attempts, 2));
      link.replaceWith(loading);
    }
    return new Promise((resolve, reject) => {
      const done = async () => {
        if (wholeStyle()) resolve();
        else reject(await whyFailed(STYLE, base, null));
      };
      loading.addEventListener('load', done, { once: true });
      loading.addEventListener('error', done, { once: true });
    });
  }

  // The one-file page's kikaku.js, which its CSP lets run only as built.
  runInlineProgram(resolve, reject) {
    try {
      window.kikakuProgram(this.module);
    } catch {
      // Reported below: it did not ask for its instance.
    }
    if (this.called === resolve) reject(failedToFetch(PROGRAM));
  }

  // Resolves to { bytes, compiled }: kikaku.wasm's bytes, checked, and where boot.js compiled
  // them as they arrived, the promise of that module.
  async fetchWasm() {
    const inline = document.getElementById(INLINE_WASM);
    if (inline) return { bytes: await this.inlineWasm(inline.textContent, inline.dataset.encoding) };
    // The first download is boot.js's, begun with the page; a retry's is past the cache.
    const begun = this.tried ? null : window.kikakuBoot?.wasm;
    const stall = begun?.controller ?? new AbortController();
    let timer = setTimeout(() => stall.abort(), STALL_MS);
    const arrived = (received) => {
      clearTimeout(timer);
      timer = setTimeout(() => stall.abort(), STALL_MS);
      this.watch.wasm.received = received;
      if (this.watch.state === 'loading') this.show();
    };
    try {
      arrived(0);
      const response = await (begun?.response ??
        fetch(WASM_ADDRESS, { signal: stall.signal, cache: this.tried ? 'reload' : 'default' }));
      if (!response.ok) throw notServed(WASM, response.status);
      const chunks = [];
      let received = 0;
      for (const reader = response.body.getReader(); ; ) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        arrived(received);
      }
      const bytes = new Uint8Array(received);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      performance.mark('kikaku: wasm received');
      await this.check(bytes);
      performance.mark('kikaku: wasm checked');
      this.downloads.push([WASM_ADDRESS, bytes, 'application/wasm']);
      return { bytes, compiled: begun?.compiled };
    } finally {
      this.tried = true;
      clearTimeout(timer);
    }
  }

  // The one-file page's kikaku.wasm, decoded from its base64 and, with an `encoding`
  // ("gzip"), decompressed by the browser.
  async inlineWasm(text, encoding) {
    const bytes = await inlineBytes(text, encoding);
    this.watch.wasm.received = bytes.length;
    await this.check(bytes);
    return bytes;
  }

  // A kikaku.wasm of another build (a host's cache, a release half uploaded) is no use with
  // this page's kikaku.js.
  async check(bytes) {
    if (!(await isBuilt(bytes, WASM_BYTES, WASM_SHA256))) throw twoVersions(WASM);
  }

  // glyphs.bin's bytes, for the program once it has loaded: a failure is told, and the
  // bytes are fetched again at "Try again", until they come. Meanwhile the page is in the
  // state 'failed', and goes back to the state it was in.
  async glyphsWhenHere() {
    for (;;) {
      this.glyphs ??= this.forgetOnFailure('glyphs', this.fetchGlyphs());
      try {
        return await this.glyphs;
      } catch (error) {
        await this.glyphsRetried(error instanceof LoadError ? error : failedToFetch(GLYPHS));
      }
    }
  }

  // Resolves once "Try again" is pressed after `error`.
  glyphsRetried(error) {
    const state = this.watch.state;
    return new Promise((again) => {
      this.failed(error, () => {
        this.failure = null;
        this.attempts += 1;
        this.setState(state);
        again();
      });
    });
  }

  // Puts the downloaded files in the worker's reach, glyphs.bin once it has come (or failed).
  async handOverDownloads() {
    await this.glyphs?.catch(() => {});
    await Promise.all(this.downloads.map((download) => handOver(...download)));
  }

  // glyphs.bin's bytes, checked: boot.js's download, or the one-file page's.
  async fetchGlyphs() {
    const inline = document.getElementById(INLINE_GLYPHS);
    let bytes;
    if (inline) {
      bytes = await inlineBytes(inline.textContent, inline.dataset.encoding);
    } else {
      const begun = this.glyphsTried ? null : window.kikakuBoot?.glyphs;
      this.glyphsTried = true;
      bytes = await bytesUnlessStalled(
        begun ?? fetch(GLYPHS_ADDRESS, { cache: this.attempts > 1 ? 'reload' : 'default' }),
        GLYPHS,
      );
    }
    if (!(await isBuilt(bytes, GLYPHS_BYTES, GLYPHS_SHA256))) throw twoVersions(GLYPHS);
    if (!inline) this.downloads.push([GLYPHS_ADDRESS, bytes, 'application/octet-stream']);
    return bytes;
  }
}

// Bytes inline in the one-file page: base64 and, with an `encoding` ("gzip"), compressed.
async function inlineBytes(text, encoding) {
  const binary = atob(text.replace(/\s+/g, ''));
  let bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  if (encoding) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream(encoding));
    bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  }
  return bytes;
}

// Whether `bytes` are of this build: its size and SHA-256 as the build wrote them. Without
// crypto.subtle (a page not served securely) only the size is checked.
async function isBuilt(bytes, size, hash) {
  if (Number.isFinite(size) && bytes.length !== size) return false;
  return !isHash(hash) || !globalThis.crypto?.subtle || (await sha256(bytes)) === hash;
}

const notThisProgram = (error) =>
  new LoadError(
    `${WASM} はこのページのプログラムではありません（${error.message}）。`,
    `${WASM} is not this page's program (${error.message}).`,
  );

// The module of `bytes`: boot.js's, compiled from the same download (`compiled`), or
// compiled here where there is none or it failed.
async function compileOnce(bytes, compiled) {
  const streamed = await compiled?.catch(() => null);
  if (streamed) return streamed;
  return WebAssembly.compile(bytes).catch((error) => {
    throw notThisProgram(error);
  });
}

// Why the browser could not load `what` from `address`: asked of the server again, past
// every cache, it is missing, of another build (its SHA-256 is not `hash`), or it did not
// arrive.
async function whyFailed(what, address, hash) {
  let response;
  let bytes;
  try {
    response = await fetch(address, { cache: 'no-store' });
    bytes = response.ok ? await response.arrayBuffer() : null;
  } catch {
    return failedToFetch(what);
  }
  if (!response.ok) return notServed(what, response.status);
  if (hash && globalThis.crypto?.subtle && (await sha256(bytes)) !== hash) return twoVersions(what);
  return failedToFetch(what);
}

// A download's bytes, read as they come; a download that brings nothing for STALL_MS (a
// link that stalls rather than drops) is a failure to fetch `name`, as a dropped one is.
async function bytesUnlessStalled(responsePromise, name) {
  let timer;
  let reader = null;
  let stall;
  let timedOut = false;
  const stalled = new Promise((_, reject) => (stall = reject));
  const arm = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      // Failed before the cancel, which ends the pending read as if the file were whole.
      timedOut = true;
      stall(failedToFetch(name));
      reader?.cancel().catch(() => {});
    }, STALL_MS);
  };
  try {
    arm();
    const response = await Promise.race([responsePromise, stalled]);
    if (!response.ok) throw notServed(name, response.status);
    reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await Promise.race([reader.read(), stalled]);
      if (timedOut) throw failedToFetch(name);
      if (done) break;
      chunks.push(value);
      length += value.length;
      arm();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  } finally {
    clearTimeout(timer);
  }
}

// The cache in which the page hands the worker the kikaku.wasm and glyphs.bin it
// downloaded, so that no engine downloads them again to fill the worker's cache (sw.js
// takes them from there).
const HANDOVER = 'page-downloads';

async function handOver(relative, bytes, type) {
  try {
    const cache = await globalThis.caches?.open(HANDOVER);
    const address = new URL(relative, document.baseURI).href;
    const headers = { 'Content-Type': type };
    await cache?.put(address, new Response(bytes, { headers }));
  } catch {
    // No room, or no caches here: the worker downloads it.
  }
}

// Runs `then` once the program's first picture is shown (its Performance mark), so that
// the worker's start and its cache's filling do not delay it.
function afterFirstPicture(then) {
  const shown = () => performance.getEntriesByName('kikaku: first picture', 'mark').length > 0;
  if (shown() || typeof PerformanceObserver !== 'function') {
    then();
    return;
  }
  const observer = new PerformanceObserver(() => {
    if (!shown()) return;
    observer.disconnect();
    then();
  });
  observer.observe({ type: 'mark' });
}

let registered = false;
// A page opened from disk has no worker (browsers refuse one there), nor does the one-file
// page, which has no other file to keep.
function registerWorker() {
  if (registered) return;
  registered = true;
  if (window.location.protocol === 'file:' || document.getElementById(INLINE_WASM)) return;
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}
