// The lesson's steps on the page: the address names the step the lesson is at (#A4-slide,
// replaced at every step, so that a reload returns there and the address links it); the
// chapters list goes to any step; the page remembers the step in localStorage (and nothing
// else) and, opened again at the bare address, offers over the title to go on from it; the
// autoplay button (and ?autoplay in the address) lets the lesson play by itself. The program
// names each read's step (screen/web/page.cpp) and takes a step chosen and autoplay through
// `program`: { goTo(name), setAutoplay(on) }.

// The steps of the path on which every menu goes on, in order, with their labels.
const SHEET = [
  ['turn', '回転', 'turning'],
  ['slide', '移動', 'sliding'],
  ['enlarge', '拡大', 'enlarging'],
];
export const STEPS = ['3', '4', '5', '6'].flatMap((sheet) => [
  ...SHEET.map(([what, ja, en]) => ({
    name: `A${sheet}-${what}`,
    ja: `A${sheet} · ${ja}`,
    en: `A${sheet} · ${en}`,
  })),
  sheet === '6'
    ? { name: 'final', ja: '最後のメニュー', en: 'final menu' }
    : { name: `A${sheet}-menu`, ja: `A${sheet} · メニュー`, en: `A${sheet} · menu` },
]);
const byName = new Map(STEPS.map((step) => [step.name, step]));

// A step's label in both languages, as the chapters list shows it.
export const label = (step) => `${step.ja} / ${step.en}`;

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

function span(lang, text) {
  const made = document.createElement('span');
  made.lang = lang;
  made.textContent = text;
  return made;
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
    for (const step of STEPS) {
      const option = document.createElement('option');
      option.value = step.name;
      option.textContent = label(step);
      this.chapters.append(option);
    }
    this.chapters.addEventListener('change', () => this.choose(this.chapters.value));
    this.autoplayButton.addEventListener('click', () => program.setAutoplay(!this.autoplay));
    document.getElementById('resume-no').addEventListener('click', () => this.withdrawOffer());
    // A link to another step of the page that is open (the fragment alone changes).
    window.addEventListener('hashchange', () => {
      const name = this.fragment();
      if (byName.has(name) && name !== this.current) this.choose(name);
    });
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
    if (byName.has(name)) {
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
    const step = byName.get(name);
    if (!step) return;
    const go = document.getElementById('resume-yes');
    go.replaceChildren(
      span('ja', `続きから ${step.ja}`),
      ' ',
      span('en', `Go on from ${step.en}`),
    );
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
    if (byName.has(name)) this.program.goTo(name);
  }

  // A read began; `name` is its step (or empty).
  reached(name) {
    if (!byName.has(name)) return;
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
