// What the page shows and offers around the picture: the caption of the message line (a
// live region, in Japanese with its English, and what the picture shows in words for screen
// readers), a line read's answers as buttons, the button that starts the lesson again after
// its end, the bar of the runtime's own keys (Back, Skip and the frame steps among them; the
// chapters and autoplay are steps.js's), and the focus ring round the picture. Each button
// does what its keys do, through `keys` (see page.js): key(name, flags), text(t). The answers
// keep the room of the widest pair of them while there are none (a hidden pair in index.html
// holds it), so that the picture never moves when they come and go.
import { bilingual } from './bilingual.js';

// The modifier bits of the program's kikaku_key_down().
const CTRL = 1;
const SHIFT = 32;

function textElement(tag, lang, text, id = '') {
  const made = document.createElement(tag);
  made.lang = lang;
  made.textContent = text;
  if (id) made.id = id;
  return made;
}

function button(className, japanese, english, onPress) {
  const element = document.createElement('button');
  element.type = 'button';
  element.className = className;
  element.append(...bilingual(japanese, english));
  element.addEventListener('click', onPress);
  return element;
}

export class Controls {
  // `keys`: { key(name, flags), text(text) }; `fullscreen()` toggles full screen.
  constructor(keys, fullscreen) {
    this.keys = keys;
    this.answers = document.getElementById('answers');
    this.captionBox = document.getElementById('caption');
    // The texts the answers offered type, e.g. ['1', '2']; none at a key wait.
    this.taken = [];
    // Each of the bar's buttons gives its key.
    const gives = (id, name, flags) =>
      document.getElementById(id).addEventListener('click', () => keys.key(name, flags));
    gives('back', 'ArrowLeft', CTRL);
    gives('skip', 'ArrowRight', CTRL);
    gives('frame-back', 'ArrowLeft', SHIFT);
    gives('frame-forward', 'ArrowRight', SHIFT);
    gives('pause', 'Pause', 0);
    gives('slower', 'F11', CTRL);
    gives('faster', 'F12', CTRL);
    const full = document.getElementById('fullscreen');
    full.addEventListener('click', fullscreen);
    if (!document.fullscreenEnabled) {
      full.disabled = true;
      document.getElementById('no-fullscreen').hidden = false;
    }
  }

  // A message told: its text, its English and what the picture shows, in Japanese and
  // English. New elements each time, so that a message told again is heard again.
  caption(japanese, english, describedJa, describedEn) {
    const description = document.createElement('div');
    description.id = 'description';
    description.className = 'unseen';
    description.append(textElement('p', 'ja', describedJa), textElement('p', 'en', describedEn));
    this.captionBox.replaceChildren(
      textElement('p', 'ja', japanese, 'caption-ja'),
      textElement('p', 'en', english, 'caption-en'),
      description,
    );
  }

  // A read began that takes `list` (lines of text, Japanese label, English label, separated
  // by tabs); an empty list takes the buttons away.
  offerAnswers(list) {
    const answers = list
      .split('\n')
      .filter(Boolean)
      .map((line) => line.split('\t'));
    this.answers.replaceChildren(
      ...answers.map(([text, japanese, english]) =>
        button('answer', japanese, english, () => this.answer(text)),
      ),
    );
    this.taken = answers.map(([text]) => text);
  }

  // An answer replaces whatever was typed and ends the line, as Esc, the answer and Enter do.
  answer(text) {
    this.withdrawAnswers();
    this.keys.key('Escape', 0);
    this.keys.text(text);
    this.keys.key('Enter', 0);
  }

  withdrawAnswers() {
    this.answers.replaceChildren();
    this.taken = [];
  }

  // After the end, a button starts the lesson again, as Enter does.
  offerAgain() {
    this.taken = [];
    this.answers.replaceChildren(
      button('answer', 'もう一度', 'Start again', () => {
        this.withdrawAnswers();
        this.keys.key('Enter', 0);
      }),
    );
  }
}

// The focus ring round the picture while it has the keyboard: strips, each a layer of its
// own, placed by page.css round the middle of the stage, where the picture is, each side in
// two pieces. A ring drawn as one outline over the picture makes the browser composite a
// layer of the whole picture's size over it at every frame that changes the picture, and an
// opaque strip along a whole side of it makes the browser draw the rest of the picture by a
// slower way.
export class FocusRing {
  constructor(stage) {
    this.stage = stage;
    for (const side of ['top', 'bottom', 'left', 'right']) {
      for (const piece of ['first', 'rest']) {
        const strip = document.createElement('div');
        strip.className = `ring ${side} ${piece}`;
        strip.setAttribute('aria-hidden', 'true');
        stage.append(strip);
      }
    }
  }

  // The picture is now `width` × `height` CSS pixels, with `under` CSS pixels of the stage's
  // content under it (the timeline, beside the panel), the two in the stage's middle.
  place(width, height, under = 0) {
    this.stage.style.setProperty('--picture-width', `${width}px`);
    this.stage.style.setProperty('--picture-height', `${height}px`);
    this.stage.style.setProperty('--under-picture', `${under}px`);
  }
}
