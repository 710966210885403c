// The poster: the lesson's first frame, shown where the program's first frame will be, before
// the program is loaded (its wasm arriving and compiling takes most of a first visit's wait).
// The build draws it with kikaku-record for every language (make_posters.mjs); index.html
// carries the Japanese one, boot.js fetches another language's, and the one file carries all
// (poster_bytes.js). It is drawn on a canvas of its own over the program's, at the size and
// scale the layout gives (poster_painter.js). The program's first frame, the same pixels,
// replaces it in the same task.
//
// It is shown only where the program's first picture is surely this one: not where the
// address names a step or autoplay, nor where the page offers to go on from a step it
// remembers, nor in the SCORM package (its build leaves first.js out: only the LMS decides
// where the lesson starts); it is taken away when the student chooses another language, or
// the page fails to load. first.js, inline at the end of index.html's body, starts it and
// places it (place()) once it has laid the page out; page.js connects to it (connect()),
// lays the page out again (the same), takes it away at the program's first frame
// (replaced()). The keys typed while it shows are kept (keep(); by its own listener until
// page.js runs), and reach the program, in order, as it starts (replay()), as if typed at
// its first frame.
import { HEIGHT, WIDTH } from './layout.js';
import { modifierFlags } from './modifier_flags.js';
import { posterBytes, postersAtHand } from './poster_bytes.js';
import { paintPoster, posterPixels } from './poster_painter.js';

// Keys that stay the browser's, or that the program acts on only as a user's gesture (full
// screen): not kept. Every other key is the lesson's (screen/web/web_keys.h).
const BROWSERS = /^(Tab|F([1-9]|1[0-2]))$/;
// How long page.js waits at most for the poster's first frame to be on the screen.
const SETTLE_MS = 200;
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);
// The runtime's keys with Ctrl: pause, the pace, back and skip.
const WITH_CTRL = new Set([
  ...['p', 'P', 'F11', 'F12'],
  ...['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'],
]);

function remembered(name) {
  try {
    return window.localStorage.getItem(name);
  } catch {
    return null;
  }
}

// Whether the lesson's first picture is surely its usual first frame: not at a step the
// address names, with autoplay, or where the page will offer to go on from a step it
// remembers (over the title).
function usualStart() {
  if (window.location.hash.length > 1) return false;
  if (new URLSearchParams(window.location.search).has('autoplay')) return false;
  return remembered('kikaku.step') === null;
}

export class Poster {
  // `screen`: the program's canvas; `language`: the page's, one of `posters` (postersAtHand()).
  constructor(screen, posters, language) {
    this.screen = screen;
    this.language = language;
    this.canvas = null;
    this.size = null; // { width, height, ratio }: the picture's, device pixels
    this.pixels = null;
    this.kept = [];
    this.shownAt = null;
    this.page = null; // page.js's { shown(at), gone() }, once it is here
    this.active = true;
    // Until page.js runs, the keys typed are kept here; then page.js hands them over.
    this.onKeyDown = (event) => {
      if (this.keep(event, modifierFlags(event))) event.preventDefault();
    };
    document.addEventListener('keydown', this.onKeyDown, true);
    // Settles once the poster is on the screen, or will not be (settled()): page.js waits for
    // it before its own start-up takes the thread.
    this.onScreen = new Promise((resolve) => (this.settled = resolve));
    performance.mark('kikaku: poster wanted');
    document.body.dataset.poster = '';
    const bytes = posterBytes(posters, language);
    const take = (inflated) => {
      this.pixels = posterPixels(inflated);
      if (this.pixels) this.draw();
      else this.withdraw();
    };
    // Where the bytes are here, the poster is drawn as the page is first laid out (place()).
    if (typeof bytes?.then !== 'function') take(bytes);
    else Promise.resolve(bytes).then(take, () => this.withdraw());
    window.addEventListener('kikaku:language', () => this.withdraw(), { once: true });
    new MutationObserver(() => {
      if (document.body.dataset.state === 'failed') this.withdraw();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
  }

  // page.js, once it runs: `shown(at)` hears when the poster is on the screen (at the
  // animation frame after it was drawn), `gone()` when it is taken away before the program's
  // first frame (the page lays itself out again); `language` is the page's, which must be
  // the poster's.
  connect({ shown, gone, language }) {
    this.page = { shown, gone };
    document.removeEventListener('keydown', this.onKeyDown, true);
    if (language !== this.language) this.withdraw();
    else if (this.shownAt !== null) shown(this.shownAt);
  }

  // The picture is `width` × `height` device pixels at `ratio` device pixels a CSS pixel.
  place(width, height, ratio) {
    this.size = { width, height, ratio };
    this.draw();
  }

  draw() {
    if (!this.active || !this.pixels || !this.size || this.size.width === 0) return;
    const { width, height, ratio } = this.size;
    const first = this.canvas === null;
    if (first) {
      this.canvas = document.createElement('canvas');
      this.canvas.setAttribute('aria-hidden', 'true');
      this.screen.after(this.canvas);
    }
    const reduced = width < WIDTH || height < HEIGHT;
    const [w, h] = reduced ? [WIDTH, HEIGHT] : [width, height];
    const style = this.canvas.style;
    style.position = 'absolute';
    style.pointerEvents = 'none';
    style.imageRendering = getComputedStyle(this.screen).imageRendering;
    style.width = `${width / ratio}px`;
    style.height = `${height / ratio}px`;
    const box = this.screen.getBoundingClientRect();
    const stage = this.screen.offsetParent.getBoundingClientRect();
    style.left = `${box.left - stage.left - this.screen.offsetParent.clientLeft}px`;
    style.top = `${box.top - stage.top - this.screen.offsetParent.clientTop}px`;
    if (this.canvas.width !== w || this.canvas.height !== h || first) {
      this.canvas.width = w;
      this.canvas.height = h;
      paintPoster(this.canvas, this.pixels);
    }
    if (first) {
      performance.mark('kikaku: poster drawn');
      // A hidden page has no animation frames: there, or should one not come, page.js does
      // not wait for it.
      if (document.visibilityState !== 'visible') this.settled();
      setTimeout(() => this.settled(), SETTLE_MS);
      requestAnimationFrame(() => {
        this.settled();
        if (!this.active) return;
        this.shownAt = performance.now();
        this.page?.shown(this.shownAt);
      });
    }
  }

  // The program's first frame is on its canvas: the poster goes (in the same task, so that
  // no frame shows neither).
  replaced() {
    this.active = false;
    this.withdraw();
  }

  withdraw() {
    this.settled();
    if (this.active) {
      this.active = false;
      this.page?.gone();
    }
    this.kept = [];
    document.removeEventListener('keydown', this.onKeyDown, true);
    this.canvas?.remove();
    this.canvas = null;
    delete document.body.dataset.poster;
  }

  // A key pressed before the program is loaded: kept while the poster shows, when it is the
  // lesson's (`flags`: page.js's modifier bits). Whether it was kept.
  keep(event, flags) {
    if (!this.active || event.isComposing || event.keyCode === 229) return false;
    if (BROWSERS.test(event.key) || MODIFIERS.has(event.key)) return false;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    const runtime = event.ctrlKey && !event.altKey && !event.metaKey && WITH_CTRL.has(event.key);
    if (!plain && !runtime) return false;
    this.kept.push([event.key, flags, event.code]);
    return true;
  }

  // The keys kept, to `deliver(key, flags, code)`, in order, as the program starts.
  replay(deliver) {
    const kept = this.kept;
    this.kept = [];
    for (const args of kept) deliver(...args);
  }
}

// Shows the poster over `screen` (the program's canvas), where the lesson will start at its
// first frame and a poster of the page's `language` is at hand: window.kikakuPoster, or null.
export function startPoster(screen, language) {
  const posters = postersAtHand();
  if (!usualStart() || !posters[language]) return null;
  window.kikakuPoster = new Poster(screen, posters, language);
  return window.kikakuPoster;
}
