// The lesson's steps on the page: the address names the step the lesson is at (#A4-slide,
// replaced at every step, so that a reload returns there and the address links it); the
// chapters list goes to any step; the page remembers the step in localStorage (and nothing
// else) and, opened again at the bare address, offers over the title to go on from it; the
// autoplay button (and ?autoplay in the address) lets the lesson play by itself. The program
// names each read's step (screen/web/page.cpp) and takes a step chosen and autoplay through
// `program`: { goTo(name), setAutoplay(on) }. The steps themselves are the program's: the page
// asks it for them once it is loaded (know()), and tells whoever hosts it:
//   window.dispatchEvent(new CustomEvent('kikaku:steps', { detail: { steps } }))
import { bilingual } from './bilingual.js';

// What a sheet's step does, in Japanese and English, for its label ('A3-turn': A3 · 回転).
const DOING = {
  turn: ['回転', 'turning'],
  slide: ['移動', 'sliding'],
  enlarge: ['拡大', 'enlarging'],
  menu: ['メニュー', 'menu'],
};
const FINAL = { ja: '最後のメニュー', en: 'final menu' };

// Step `name` with its labels, { name, ja, en }; a name of no known kind is its own label.
function described(name) {
  if (name === 'final') return { name, ...FINAL };
  const [, sheet, what] = /^(A\d+)-(\w+)$/.exec(name) ?? [];
  const [ja, en] = DOING[what] ?? [];
  if (!ja) return { name, ja: name, en: name };
  return { name, ja: `${sheet} · ${ja}`, en: `${sheet} · ${en}` };
}

// A step's label in both languages, as the chapters list shows it.
const label = (step) => `${step.ja} / ${step.en}`;

const STORED = 'kikaku.step';

// Storage may be refused (a private window, a blocked site, a sandboxed frame): the page then
// remembers nothing.
function remembered() {
  try {
    return window.localStorage.getItem(STORED);
  } catch {
    return null;
  }
}

function remember(name) {
  try {
    window.localStorage.setItem(STORED, name);
  } catch {
    // Nothing is remembered.
  }
}

export class Steps {
  // `program`: { goTo(name), setAutoplay(on) }; `say([japanese, english])` puts a note in
  // the status.
  constructor(program, say) {
    this.program = program;
    this.say = say;
    this.current = null; // the step of the read begun last
    this.autoplay = false; // as the program has it
    this.chapters = document.getElementById('chapters');
    this.offer = document.getElementById('resume');
    this.autoplayButton = document.getElementById('autoplay');
    this.byName = new Map(); // the program's steps, once it is loaded
    this.chapters.addEventListener('change', () => this.choose(this.chapters.value));
    this.autoplayButton.addEventListener('click', () => program.setAutoplay(!this.autoplay));
    document.getElementById('resume-no').addEventListener('click', () => this.withdrawOffer());
    // A link to another step of the page that is open (the fragment alone changes).
    window.addEventListener('hashchange', () => {
      const name = this.fragment();
      if (this.byName.has(name) && name !== this.current) this.choose(name);
    });
  }

  // The program's steps, in order (its kikaku_steps()), before its first run: the chapters
  // list offers them, and whoever hosts the page hears them (scorm.js).
  know(names) {
    this.byName = new Map(names.map((name) => [name, described(name)]));
    this.chapters.replaceChildren(
      ...[...this.byName.values()].map((step) => {
        const option = document.createElement('option');
        option.value = step.name;
        option.textContent = label(step);
        return option;
      }),
    );
    window.dispatchEvent(new CustomEvent('kikaku:steps', { detail: { steps: names } }));
  }

  fragment() {
    try {
      return decodeURIComponent(window.location.hash.slice(1));
    } catch {
      return window.location.hash.slice(1);
    }
  }

  // The program's first run began: it starts where the address says (a name of no step: at
  // the beginning, and the status says so), plays by itself with ?autoplay, or offers to go
  // on from the step remembered.
  begin() {
    const name = this.fragment();
    const autoplay = new URLSearchParams(window.location.search).has('autoplay');
    if (this.byName.has(name)) {
      this.program.goTo(name);
    } else if (name !== '') {
      this.say([
        `「#${name}」という段階はありません。最初から始めます。`,
        `There is no step “#${name}”: the lesson starts at the beginning.`,
      ]);
    } else if (!autoplay) {
      // A display that plays by itself asks nothing, nor does a page whose host decides
      // where the lesson starts (an LMS, through scorm.js): it cancels the event.
      const offer = new CustomEvent('kikaku:offer', { cancelable: true });
      if (window.dispatchEvent(offer)) this.offerToGoOn(remembered());
    }
    if (autoplay) this.program.setAutoplay(true);
  }

  offerToGoOn(name) {
    const step = this.byName.get(name);
    if (!step) return;
    const go = document.getElementById('resume-yes');
    go.replaceChildren(...bilingual(`続きから ${step.ja}`, `Go on from ${step.en}`));
    go.onclick = () => this.choose(name);
    this.offer.hidden = false;
  }

  withdrawOffer() {
    this.offer.hidden = true;
  }

  // Input for the lesson: the offer is answered by it (the lesson goes on from where it is).
  input() {
    this.withdrawOffer();
  }

  choose(name) {
    this.withdrawOffer();
    if (this.byName.has(name)) this.program.goTo(name);
  }

  // A read began; `name` is its step (or empty).
  reached(name) {
    if (!this.byName.has(name)) return;
    this.current = name;
    this.chapters.value = name;
    remember(name);
    const url = new URL(window.location.href);
    url.hash = name;
    try {
      window.history.replaceState(window.history.state, '', url);
    } catch {
      // An address the page may not change (a sandboxed frame): it keeps the one it has.
    }
  }

  // Autoplay is on or off, as the program has it.
  showAutoplay(on) {
    this.autoplay = on;
    this.autoplayButton.setAttribute('aria-pressed', String(on));
  }
}
