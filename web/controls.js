// What the page shows and offers around the picture: the caption of the message line (a
// live region, in Japanese with its English), a line read's answers as buttons, the button
// that starts the lesson again after its end, and the bar of the runtime's own keys. Each
// button does what its keys do, through `keys` (see page.js): key(name, flags), text(t).
const CTRL = 1; // the modifier bit of the program's kikaku_key_down()

function span(lang, text) {
  const element = document.createElement('span');
  element.lang = lang;
  element.textContent = text;
  return element;
}

function button(className, japanese, english, onPress) {
  const element = document.createElement('button');
  element.type = 'button';
  element.className = className;
  element.append(span('ja', japanese), ' ', span('en', english));
  element.addEventListener('click', onPress);
  return element;
}

export class Controls {
  // `keys`: { key(name, flags), text(text) }; `fullscreen()` toggles full screen.
  constructor(keys, fullscreen) {
    this.keys = keys;
    this.answers = document.getElementById('answers');
    this.captionJa = document.getElementById('caption-ja');
    this.captionEn = document.getElementById('caption-en');
    document.getElementById('pause').addEventListener('click', () => keys.key('Pause', 0));
    document.getElementById('slower').addEventListener('click', () => keys.key('F11', CTRL));
    document.getElementById('faster').addEventListener('click', () => keys.key('F12', CTRL));
    const full = document.getElementById('fullscreen');
    full.addEventListener('click', fullscreen);
    if (!document.fullscreenEnabled) {
      full.disabled = true;
      document.getElementById('no-fullscreen').hidden = false;
    }
  }

  caption(japanese, english) {
    this.captionJa.textContent = japanese;
    this.captionEn.textContent = english;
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
  }

  // After the end, a button starts the lesson again, as Enter does.
  offerAgain() {
    this.answers.replaceChildren(
      button('answer', 'もう一度', 'Start again', () => {
        this.withdrawAnswers();
        this.keys.key('Enter', 0);
      }),
    );
  }
}
