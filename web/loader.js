// Loads the program: kikaku.js, and kikaku.wasm fetched alongside it (not after it), its
// bytes counted as they arrive and shown over the picture. A load that fails (the network
// drops, a file is missing, the wasm is not this build's or no program) says so in Japanese
// and English and offers to try again; a retry fetches again only what failed. Once both
// have arrived, the service worker is registered (sw.js): it fills its cache after the
// page's own downloads, from the browser's copies, rather than downloading them a second
// time beside the page.
//
// The one-file page (web/make_channels.mjs) carries both inline: kikaku.wasm as base64 in
// the data block #kikaku-wasm, and kikaku.js as the function window.kikakuProgram(Module);
// they are taken from there, checked the same way, and no worker is registered.
//
// window.kikaku.wasm tells how far the load is: { received, total } in bytes.

// The build writes the size and SHA-256 of its kikaku.wasm and the SHA-256 of its kikaku.js
// here (make_worker.cmake).
const WASM_BYTES = Number('@KIKAKU_WASM_BYTES@');
const WASM_SHA256 = '@KIKAKU_WASM_SHA256@';
const PROGRAM_SHA256 = '@KIKAKU_PROGRAM_SHA256@';
const WASM = 'kikaku.wasm';
const PROGRAM = 'kikaku.js';
// A download that brings nothing for this long has stalled.
const STALL_MS = 30000;
// Where the one-file page keeps kikaku.wasm.
const INLINE_WASM = 'kikaku-wasm';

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

function spans(japanese, english) {
  return [japanese, english].map((text, i) => {
    const span = document.createElement('span');
    span.lang = i === 0 ? 'ja' : 'en';
    span.textContent = text;
    return span;
  });
}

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
    this.attempt();
  }

  // Shows the load's progress or its failure in the status while there is one: false once
  // the program is loaded. The progress is updated in place, so that a screen reader hears
  // "Loading" once rather than at every chunk.
  show() {
    if (this.done) return false;
    if (this.failure) {
      if (!this.status.contains(this.failure.box)) this.status.replaceChildren(this.failure.box);
      return true;
    }
    if (!this.status.contains(this.box)) {
      this.box.replaceChildren(...spans(...LOADING), ' ', this.progress, ' ', this.count);
      this.box.firstChild.after(' ');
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

  // What the status says after a failed load: the error and a button to try again.
  failed(error) {
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.id = 'retry';
    // The status over the picture lets clicks through to it; its button takes them.
    retry.style.pointerEvents = 'auto';
    retry.append(...spans(...RETRY));
    retry.firstChild.after(' ');
    retry.addEventListener('click', () => this.attempt());
    // Each language on a line of its own, and the button under them.
    const box = document.createElement('span');
    const [japanese, english] = spans(error.japanese, error.message);
    const lineBreak = () => document.createElement('br');
    box.append(japanese, lineBreak(), english, lineBreak(), retry);
    this.failure = { box };
    this.setState('failed');
  }

  async attempt() {
    this.failure = null;
    this.setState('loading');
    this.wasm ??= this.forgetOnFailure('wasm', this.fetchWasm());
    this.program ??= this.forgetOnFailure('program', this.loadProgram());
    try {
      const [bytes, { imports, receive }] = await Promise.all([this.wasm, this.program]);
      // The page's downloads are done: the worker now takes its files from the browser.
      registerWorker();
      let instance;
      try {
        ({ instance } = await WebAssembly.instantiate(bytes, imports));
      } catch (error) {
        this.wasm = null;
        throw new LoadError(
          `${WASM} はこのページのプログラムではありません（${error.message}）。`,
          `${WASM} is not this page's program (${error.message}).`,
        );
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
  // failed (or was another build's) is added again at a retry: it never ran.
  loadProgram() {
    return new Promise((resolve, reject) => {
      this.called = resolve;
      if (typeof window.kikakuProgram === 'function') {
        this.runInlineProgram(resolve, reject);
        return;
      }
      const script = document.createElement('script');
      script.src = PROGRAM;
      // The browser runs it only if it is this build's: another is as good as none.
      if (isHash(PROGRAM_SHA256)) script.integrity = integrity(PROGRAM_SHA256);
      const failed = () => {
        script.remove();
        reject(failedToFetch(PROGRAM));
      };
      script.onerror = failed;
      // kikaku.js asks for its instance as it runs: a script that did not is no program.
      script.onload = () => {
        if (this.called === resolve) failed();
      };
      document.body.append(script);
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

  async fetchWasm() {
    const inline = document.getElementById(INLINE_WASM);
    if (inline) return this.inlineWasm(inline.textContent);
    const stall = new AbortController();
    let timer = setTimeout(() => stall.abort(), STALL_MS);
    const arrived = (received) => {
      clearTimeout(timer);
      timer = setTimeout(() => stall.abort(), STALL_MS);
      this.watch.wasm.received = received;
      if (this.watch.state === 'loading') this.show();
    };
    try {
      arrived(0);
      // After a failure, past what the browser kept.
      const response = await fetch(WASM, {
        signal: stall.signal,
        cache: this.tried ? 'no-cache' : 'default',
      });
      if (!response.ok) {
        throw new LoadError(
          `${WASM} を読み込めませんでした（HTTP ${response.status}）。もう一度試してください。`,
          `${WASM} could not be loaded (HTTP ${response.status}). Try again.`,
        );
      }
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
      await this.check(bytes);
      return bytes;
    } finally {
      this.tried = true;
      clearTimeout(timer);
    }
  }

  // The one-file page's kikaku.wasm, decoded from its base64.
  async inlineWasm(text) {
    const binary = atob(text.replace(/\s+/g, ''));
    const bytes = Uint8Array.from(binary, (character) => character.charCodeAt(0));
    this.watch.wasm.received = bytes.length;
    await this.check(bytes);
    return bytes;
  }

  // A kikaku.wasm of another build (a host's cache, a release half uploaded) is no use with
  // this page's kikaku.js. Without crypto.subtle (a page not served securely) only the size
  // is checked.
  async check(bytes) {
    const known = isHash(WASM_SHA256);
    const sizeDiffers = Number.isFinite(WASM_BYTES) && bytes.length !== WASM_BYTES;
    const hashDiffers =
      !sizeDiffers && known && globalThis.crypto?.subtle && (await sha256(bytes)) !== WASM_SHA256;
    if (sizeDiffers || hashDiffers) {
      throw new LoadError(
        `${WASM} がこのページの版と合いません。新しい版が公開中かもしれません。もう一度試してください。`,
        `${WASM} is not this version's: a new version may be being published. Try again.`,
      );
    }
  }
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
