// The page's side of the lesson. It lends the program (kikaku.js and kikaku.wasm, loaded by
// this script) a canvas, the keyboard, and buttons and taps for those without one:
//   - frames: the program hands over the address of its latest 640 x 400 RGBA frame and the
//     rectangles that changed in it, which are drawn at the next animation frame, or at once
//     before a wait (picture.js); the picture fills the space the page has (layout.js);
//   - keys: key-down events (their key and code values) go to the program's key mapping,
//     which says whether the page takes them, from one of the lesson's controls too (the
//     runtime's own keys); at a menu text comes from a hidden text input that has the focus
//     while the picture has the keyboard, so that keyboard layouts and input methods work
//     (what the program cannot take of it, the status says); elsewhere that input takes no
//     text and the key presses themselves are the keys, whatever an input method does. A tap or a click on
//     the picture goes to the program, which takes it as the window does (a Space where it
//     reads keys, screen/pointer_mapping.h); the buttons (controls.js) give their keys;
//   - steps: the address names the step the lesson is at, the chapters list goes to one,
//     and autoplay plays the lesson by itself (steps.js); the timeline goes to any moment of
//     the lesson, paused (timeline.js);
//   - yields: the program's pauses and waits unwind it (Asyncify) and return to the browser
//     through sleep() and nextInput(), which settle when it is time to go on.
// In a frame of another page it takes the keyboard only when clicked or tapped. A hidden
// page pauses the lesson. window.kikaku tells how far the program is (for tests, and for
// the curious).
import { bilingual } from './bilingual.js';
import { Controls, FocusRing } from './controls.js';
import { language, pageTitle, useLanguage } from './language.js';
import { HEIGHT, WIDTH, programLoaded, usePictureRule } from './layout.js';
import { Loader } from './loader.js';
import { RUNTIME_ONLY, modifierFlags } from './modifier_flags.js';
import { arrangePage, pageElements } from './page_arrangement.js';
import { Picture, cellRect, pictureRect } from './picture.js';
import { Steps } from './steps.js';
import { Timeline } from './timeline.js';

// Timers of nested callbacks are clamped to at least this; shorter yields use a message.
const TIMER_FLOOR_MS = 4;

// The tab's title and its pause mark, in the page's language (which the student may change).
const title = () => pageTitle('規格の紙');
const pausedMark = () => pageTitle(' — 一時停止');
// What the status over the picture says, in Japanese and English.
const MESSAGES = {
  loading: ['読み込み中…', 'Loading…'],
  paused: ['一時停止中。Pause か Ctrl+P、「続ける」で続きます。', 'Paused: Pause, Ctrl+P or “Go on” goes on.'],
  ended: [
    'レッスンは終わりました。Enter キーか「もう一度」でもう一度始まります。',
    'The lesson has ended. Press Enter or “Start again” to start it again.',
  ],
  idle: ['クリックかタップで始まります。', 'Click or tap to start.'],
};

// What the status says of typed characters that the program cannot take (code page 932
// lacks them; the first few of a long paste): at a menu, which answers it takes (`answers`:
// ['1', '2']).
function cannotType(lacking, answers) {
  const shown = [...lacking];
  const characters = shown.length > 8 ? `${shown.slice(0, 8).join('')}…` : lacking;
  if (answers.length === 0) {
    return [
      `「${characters}」は入力できません。ほかのキーを押してください。`,
      `“${characters}” cannot be typed here: press another key.`,
    ];
  }
  // "1 か 2": the catalogs join the answers in each language.
  const answered = answers.reduce((joined, answer) => `${joined} か ${answer}`);
  return [
    `「${characters}」は入力できません。メニューの答えは ${answered} です。`,
    `“${characters}” cannot be typed here: the menu takes ${answers.join(' or ')}.`,
  ];
}

const embedded = (() => {
  try {
    return window.self !== window.top;
  } catch {
    return true;
  }
})();

// The poster's first frame on the screen before the page's start-up takes the thread.
await window.kikakuPoster?.onScreen;

const elements = pageElements();
const { lesson, stage, panel, timeline: timelineElement, canvas } = elements;
const keyboard = document.getElementById('keyboard');
const status = document.getElementById('status');
// The program's latest frame, a view of its memory (made afresh: the memory may have grown).
function latestFrame() {
  if (frameAddress === 0) return null;
  const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, frameAddress, WIDTH * HEIGHT * 4);
  return new ImageData(pixels, WIDTH, HEIGHT);
}
const picture = new Picture(canvas, latestFrame);
const ring = new FocusRing(stage);
const encoder = new TextEncoder();

const watch = {
  state: 'loading', // running, waiting, paused, ended, failed
  runs: 0, // runs of the program started since the page loaded
  reads: 0, // reads of this run (key waits and line inputs)
  step: '', // the step of the read begun last
  autoplay: false, // the lesson plays by itself
  waits: 0, // waits for input of this run
  paused: false, // the runtime's pause
  // Where the lesson is paused in an animation: its step, the frame (0: at none), the count of
  // its frames (0: not known), and `place`, the two named ("A4 · 回転 · 7 / 18").
  frame: { step: '', place: '', frame: 0, frames: 0 },
  // The timeline: its count of moments, the moment the program shows, and its steps with the
  // moments of their reads.
  timeline: { count: 0, moment: 0, steps: [] },
  embedded,
  get picture() {
    return picture.saved(); // the program's latest frame, 640 x 400
  },
  firstFrameAt: null, // performance.now() of the first picture on the screen (the poster's)
  programFrameAt: null, // and of the program's own first frame drawn
  runningAt: null, // when the program last went on after a wait
  waitingAt: null, // when it last began to wait
  busyMs: 0, // how long the program has kept the browser's thread, in all
  longestBusyMs: 0, // and at the longest, between two yields
  yields: 0, // times the program has yielded to the browser
  drawMs: 0, // how long the page has spent drawing frames, in all
};
window.kikaku = watch;
const loader = new Loader(status, watch);

// --- state and status ------------------------------------------------------------------

let activated = !embedded; // in a frame: clicked, tapped or tabbed into
let notice = null; // [Japanese, English] of what was typed in vain, until the next input
let failure = null; // [Japanese, English] of the error the program stopped on
let note = null; // [Japanese, English] of what the page did of its address, until an input
let glyphs = null; // [Japanese, English] naming characters that no glyph covers, until an input

// The status over the picture. Empty, it stays in the page (and a screen reader's view of
// it), so that what it says next is heard.
function showStatus() {
  // While the program loads, or after it failed to, the loader says how it goes.
  if (loader.show()) return;
  const live = ['running', 'waiting', 'paused'].includes(watch.state);
  // A pause at a read keeps the read waiting: the pause, not the state, says it is paused.
  const shown = !activated && live ? 'idle' : watch.paused && live ? 'paused' : watch.state;
  const message =
    watch.state === 'failed'
      ? failure
      : (MESSAGES[shown] ?? (live ? (notice ?? note ?? glyphs) : null));
  if (!message) {
    status.replaceChildren();
    return;
  }
  status.replaceChildren(...bilingual(...message));
  // Paused at a frame, the status names it first.
  if (shown === 'paused' && watch.frame.place) {
    const place = document.createElement('span');
    place.className = 'place';
    place.textContent = watch.frame.place;
    status.prepend(place, ' ');
  }
}

// The tab's title, as the window's: the frame paused at, the pause and the pace.
let pace = 1;
function showTitle() {
  const place = watch.frame.place ? ` — ${watch.frame.place}` : '';
  const paused = watch.paused ? pausedMark() : '';
  document.title = title() + place + paused + (pace !== 1 ? ` — ${pace}×` : '');
}

function setState(state) {
  watch.state = state;
  document.body.dataset.state = state;
  timeline.play(state === 'running');
  showStatus();
}

function setNotice(message) {
  if (notice === message) return;
  notice = message;
  showStatus();
}

// --- frames ----------------------------------------------------------------------------

let frameAddress = 0;
let drawRequested = false;
// A yield at least this long draws the pending picture at once, as the program yields: the
// browser then shows it in the frame that the canvas's change asks for, as a page that draws
// from a timer does, and requests no animation frame of its own. A shorter one leaves it to
// the next animation frame, which draws only the latest of the pictures presented meanwhile.
const DRAW_AT_YIELD_MS = 16;

function draw() {
  drawRequested = false;
  if (!picture.dirty || frameAddress === 0) return;
  const start = performance.now();
  picture.put(latestFrame());
  const end = performance.now();
  watch.drawMs += end - start;
  if (watch.programFrameAt === null) {
    watch.programFrameAt = end;
    performance.mark("kikaku: the program's first picture");
    poster.replaced();
    firstPicture(end);
  }
}

// The lesson's first picture is on the screen: the poster's, or the program's own.
function firstPicture(at) {
  if (watch.firstFrameAt !== null) return;
  watch.firstFrameAt = at;
  performance.mark('kikaku: first picture');
}
// The poster first.js shows until the program's first frame (poster.js), where it shows one.
const poster = window.kikakuPoster ?? { place() {}, keep: () => false, replay() {}, replaced() {} };
poster.connect?.({ shown: firstPicture, gone: () => requestLayout(), language });

// The program yields for `milliseconds` (null: until input).
function drawAtYield(milliseconds) {
  if (!picture.dirty) return;
  if (milliseconds === null || milliseconds >= DRAW_AT_YIELD_MS) draw();
  else if (!drawRequested) {
    drawRequested = true;
    requestAnimationFrame(draw);
  }
}

// --- layout: the picture fills the space the page has ------------------------------------

let caret = { column: 0, row: 0 };
// The picture as layout() last sized it: device pixels, and device pixels a CSS pixel.
let shown = { width: 0, height: 0, ratio: 1 };

function layout() {
  const { size, ratio, under } = arrangePage(elements);
  poster.place(size.width, size.height, ratio);
  // The canvas has a pixel for each device pixel its box covers. (The device pixels that a
  // ResizeObserver reports are CSS pixels under a browser's device emulation.)
  // Until the program is loaded the picture is only placed (its poster shows there): its
  // pixels, and the text input's cell, are the program's.
  if (programLoaded()) picture.resize(size.width, size.height);
  ring.place(size.width / ratio, size.height / ratio, under);
  shown = { width: size.width, height: size.height, ratio };
  if (programLoaded()) placeKeyboard();
}

let layoutRequested = false;
function requestLayout() {
  if (layoutRequested) return;
  layoutRequested = true;
  requestAnimationFrame(() => {
    layoutRequested = false;
    layout();
  });
}

// The text input sits on the caret's cell, in the cells' size, where the program's rule puts
// that cell in the picture (as the window places an input method's window); nowhere before
// the program is loaded.
function placeKeyboard() {
  const { width, height, ratio } = shown;
  if (width === 0) return;
  const cell = cellRect(width, height, caret.column, caret.row);
  keyboard.style.left = `${canvas.offsetLeft + cell.x / ratio}px`;
  keyboard.style.top = `${canvas.offsetTop + cell.y / ratio}px`;
  keyboard.style.fontSize = `${(cell.height / ratio) * 0.9}px`;
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (document.fullscreenEnabled && lesson.requestFullscreen) {
    lesson.requestFullscreen().catch(() => {});
  }
}

// --- input -----------------------------------------------------------------------------

let inputBuffer = 0; // where the program takes a key's name or text from; 0: no program
let inputBufferSize = 0;
let inputWaiter = null;
let composing = false;
// An input method's composition that the page ended itself (text input off), whose text is
// no one's.
let discardComposition = false;
// The last pointer pressed: mouse, touch or pen; at first, what the device mostly has.
let pointerType = matchMedia('(hover: none) and (pointer: coarse)').matches ? 'touch' : '';

function writeInput(text) {
  const bytes = Module.HEAPU8.subarray(inputBuffer, inputBuffer + inputBufferSize - 1);
  const { written } = encoder.encodeInto(text, bytes);
  Module.HEAPU8[inputBuffer + written] = 0;
}

// The user's input for the lesson: it answers the offer to go on, and ends the note.
function userInput() {
  steps.input();
  if (note || glyphs) {
    note = null;
    glyphs = null;
    showStatus();
  }
  inputArrived();
}

function inputArrived() {
  const waiter = inputWaiter;
  inputWaiter = null;
  if (waiter) waiter();
}

// A key-down event with DOM key value `name` and code value `code` (the key's place) for the
// program: 0 when it is the browser's, 1 when the page took it for the lesson, 2 when it
// toggles full screen, 3 when the page took it for the runtime alone (the pause or the pace:
// they leave the offer to go on, and the note, as they were).
function key(name, flags, code = '') {
  if (inputBuffer === 0) return 0;
  writeInput(`${name}\0${code}`);
  const taken = Module._kikaku_key_down(flags);
  if (taken === 2) toggleFullscreen();
  else if (taken === 1) {
    setNotice(null);
    userInput();
  } else if (taken === 3) inputArrived();
  return taken;
}

function pointer() {
  if (inputBuffer === 0) return;
  Module._kikaku_pointer();
  userInput();
}

const decoder = new TextDecoder();

function text(typed) {
  if (typed === '' || inputBuffer === 0) return;
  writeInput(typed);
  // The program hands back what it could not take.
  const lacking = Module._kikaku_text();
  const ignored = decoder.decode(Module.HEAPU8.subarray(inputBuffer, inputBuffer + lacking));
  setNotice(lacking > 0 && watch.state === 'waiting' ? cannotType(ignored, controls.taken) : null);
  userInput();
}

const controls = new Controls({ key, text }, toggleFullscreen);

// A step chosen, and autoplay turned on or off, for the program.
function goToStep(name) {
  if (inputBuffer === 0) return;
  writeInput(name);
  Module._kikaku_go_to_step();
  inputArrived();
}

function goToMoment(moment) {
  if (inputBuffer === 0) return;
  Module._kikaku_go_to_moment(moment);
  inputArrived();
}

const timeline = new Timeline(timelineElement, goToMoment);

function setAutoplay(on) {
  if (inputBuffer === 0) return;
  Module._kikaku_autoplay(on ? 1 : 0);
  inputArrived();
}

// The lesson's steps in order, as the program names them (kikaku_steps(), each name ended by a
// line feed).
function programSteps() {
  const at = Module._kikaku_steps();
  const text = decoder.decode(Module.HEAPU8.subarray(at, Module.HEAPU8.indexOf(0, at)));
  return text.split('\n').filter((name) => name !== '');
}

const steps = new Steps({ goTo: goToStep, setAutoplay }, (message) => {
  note = message;
  showStatus();
});

// The text input takes text only while the program reads a line (a menu): elsewhere a key
// press is what the lesson reads, and no input method may turn it into a composition that
// waits for Enter ("a" starting "あ" at "(ANY KEY)"). Turned off, it ends a composition left
// open (autoplay answered the menu): its text is dropped.
function takeText(on) {
  if (keyboard.readOnly === !on) return;
  keyboard.readOnly = !on;
  if (on || !composing) return;
  discardComposition = true;
  const focused = document.activeElement === keyboard;
  keyboard.blur();
  if (focused) keyboard.focus({ preventScroll: true });
}

// The keyboard reaches the program while the picture has it, or nothing on the page does.
function ownsKeys() {
  const active = document.activeElement;
  return active === keyboard || active === null || active === document.body;
}

// Focus on the text input raises a phone's on-screen keyboard: not after a touch.
function takeKeyboard() {
  if (activated && pointerType !== 'touch' && pointerType !== 'pen') {
    keyboard.focus({ preventScroll: true });
  }
}

function activate() {
  if (activated) return;
  activated = true;
  showStatus();
}

// On one of the lesson's own controls (a button, the chapters list) the runtime's keys still
// work; the control keeps the keys it uses (Space and Enter on a button, the list's arrows),
// Tab among them.
function onControlKeyDown(event) {
  if (!lesson.contains(document.activeElement)) return;
  activate();
  if (event.isComposing || inputBuffer === 0 || watch.state === 'ended') return;
  if (key(event.key, modifierFlags(event) | RUNTIME_ONLY, event.code) !== 0) {
    event.preventDefault();
  }
}

function onKeyDown(event) {
  if (!ownsKeys()) {
    onControlKeyDown(event);
    return;
  }
  activate();
  if (document.activeElement !== keyboard) keyboard.focus({ preventScroll: true });
  // At a menu the keys that an input method takes while it composes are its own; elsewhere
  // the program takes the key press itself (screen/web/web_keys.h).
  const imeKey = event.isComposing || event.keyCode === 229;
  // Before the program is loaded, the keys typed while its poster shows are kept for it.
  if (inputBuffer === 0 && poster.keep(event, modifierFlags(event))) event.preventDefault();
  if (inputBuffer === 0 || (imeKey && !keyboard.readOnly)) return;
  const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
  // After the end only a fresh Enter means something: it starts again. (A held one is still
  // the Enter that answered the last menu.)
  if (watch.state === 'ended' && !(event.key === 'Enter' && plain && !event.repeat)) return;
  if (key(event.key, modifierFlags(event), event.code) === 0) return;
  event.preventDefault();
  // Enter ends a line read: its answers are taken.
  if (event.key === 'Enter' && plain) controls.withdrawAnswers();
}

// Committed text: typed characters, pasted text, and what an input method commits. WebKit
// keeps a space typed into the text input, whose white space collapses, as a no-break space
// (U+00A0, which code page 932 lacks): it is the Space key's space.
function commitText() {
  const typed = keyboard.value.replace(/[\u0000-\u001f\u007f]/g, '').replace(/\u00a0/g, ' ');
  keyboard.value = '';
  if (watch.state !== 'ended') text(typed);
}

// A tap or a click on the picture goes to the program (a Space at a key wait and while it
// runs, nothing at a menu); in a frame the first one only takes the keyboard.
let tapTakesFocus = false;
function onPointerDown(event) {
  pointerType = event.pointerType;
  tapTakesFocus = !activated;
  activate();
}
function onTap(event) {
  if (tapTakesFocus || !event.isPrimary || event.button !== 0) return;
  // The buttons over the picture are no press on it, nor is the timeline under it.
  if (event.target.closest('button, #timeline')) return;
  if (composing || !['running', 'waiting', 'paused'].includes(watch.state)) return;
  pointer();
}

// After a click the picture keeps the keyboard (a button pressed by a key keeps it, unless
// the button went away); never after a touch.
function onClick(event) {
  if (event.detail === 0 && !ownsKeys()) return;
  if (event.detail === 0) pointerType = '';
  takeKeyboard();
}

// A hidden page pauses the lesson, as the Pause key does; shown again, it goes on, unless
// it was paused before.
let pausedForHiding = false;
function onVisibilityChange() {
  if (document.hidden) {
    if (!watch.paused && ['running', 'waiting'].includes(watch.state)) {
      pausedForHiding = key('Pause', 0) !== 0;
    }
  } else if (pausedForHiding) {
    pausedForHiding = false;
    key('Pause', 0);
  }
}

document.addEventListener('keydown', onKeyDown, true);
document.addEventListener('pointerdown', onPointerDown, true);
document.addEventListener('click', onClick);
document.addEventListener('visibilitychange', onVisibilityChange);
stage.addEventListener('pointerdown', onTap);
// A click on the picture leaves the focus where it is (on the text input).
stage.addEventListener('mousedown', (event) => event.preventDefault());
keyboard.addEventListener('focus', activate);
keyboard.addEventListener('input', (event) => {
  if (!composing && !event.isComposing) commitText();
});
keyboard.addEventListener('compositionstart', () => {
  composing = true;
  discardComposition = false;
  keyboard.classList.add('composing');
});
keyboard.addEventListener('compositionend', () => {
  composing = false;
  keyboard.classList.remove('composing');
  if (discardComposition) {
    discardComposition = false;
    keyboard.value = '';
    return;
  }
  commitText();
});
window.addEventListener('focus', () => {
  if (ownsKeys()) takeKeyboard();
});
window.addEventListener('resize', requestLayout);
document.addEventListener('fullscreenchange', requestLayout);
// The panel's room, and the lesson's (a notch's safe area comes and goes as a phone turns).
const resized = new ResizeObserver(requestLayout);
resized.observe(panel);
resized.observe(lesson);

// --- yields ----------------------------------------------------------------------------

let resumedAt = null;

function yielding() {
  watch.yields += 1;
  if (resumedAt === null) return;
  const busy = performance.now() - resumedAt;
  watch.busyMs += busy;
  watch.longestBusyMs = Math.max(watch.longestBusyMs, busy);
  resumedAt = null;
}

function resumed() {
  resumedAt = performance.now();
}

const channel = new MessageChannel();
const turns = [];
channel.port1.onmessage = () => turns.shift()();

// A timer's delay is whole milliseconds: rounded up, it never ends before the time asked.
const timeout = (milliseconds) =>
  new Promise((resolve) => setTimeout(resolve, Math.ceil(milliseconds)));

function nextTurn() {
  return new Promise((resolve) => {
    turns.push(resolve);
    channel.port2.postMessage(null);
  });
}

// --- what the program calls (screen/web/page.cpp) --------------------------------------

const page = {
  // The language the page shows, for the program's texts.
  language: () => language,
  started(buffer, size) {
    if (watch.runs === 0) performance.mark('kikaku: lesson started');
    inputBuffer = buffer;
    inputBufferSize = size;
    watch.runs += 1;
    watch.reads = 0;
    watch.waits = 0;
    pausedForHiding = false;
    watch.frame = { step: '', place: '', frame: 0, frames: 0 };
    document.title = title();
    controls.withdrawAnswers();
    steps.showAutoplay(false);
    resumed();
    takeText(false);
    setState('running');
    takeKeyboard();
    if (watch.runs === 1) steps.begin();
    if (watch.runs === 1) poster.replay(key);
  },
  frameReady(address, rects, column, row) {
    frameAddress = address;
    if (column !== caret.column || row !== caret.row) {
      caret = { column, row };
      placeKeyboard();
    }
    picture.changed(rects);
    // The first picture is shown at once; the others when the program yields.
    if (watch.programFrameAt === null) draw();
  },
  drawNow() {
    draw();
  },
  message(japanese, english, describedJa, describedEn) {
    controls.caption(japanese, english, describedJa, describedEn);
  },
  readStarted(column, row, step) {
    watch.reads += 1;
    watch.step = step;
    setNotice(null);
    caret = { column, row };
    placeKeyboard();
    steps.reached(step);
    // For whoever hosts the page (an LMS's adapter, scorm.js): the step a read began.
    window.dispatchEvent(new CustomEvent('kikaku:step', { detail: { step } }));
  },
  autoplay(on) {
    watch.autoplay = on;
    steps.showAutoplay(on);
  },
  answers(list) {
    controls.offerAnswers(list);
  },
  // `line`: at a line read, where the text input takes text.
  waiting(paused, line) {
    watch.waits += 1;
    watch.waitingAt = performance.now();
    takeText(line);
    setState(paused ? 'paused' : 'waiting');
  },
  running() {
    watch.runningAt = performance.now();
    takeText(false);
    setState('running');
  },
  ended() {
    yielding();
    // The backing canvas holds the last frame, whose memory the program may now give back.
    picture.saved();
    frameAddress = 0;
    takeText(false);
    notice = null;
    setState('ended');
    controls.offerAgain();
  },
  showPace(paused, newPace) {
    watch.paused = paused;
    if (paused) document.body.dataset.paused = '';
    else delete document.body.dataset.paused;
    pace = newPace;
    showTitle();
    showStatus();
  },
  showFrame(step, place, frame, frames) {
    watch.frame = { step, place, frame, frames };
    showTitle();
    showStatus();
  },
  timeline(count, list) {
    timeline.know(count, list);
    requestLayout();
    watch.timeline.count = count;
    watch.timeline.steps = timeline.steps.map(({ name, moment }) => ({ name, moment }));
  },
  timelineAt(moment) {
    watch.timeline.moment = moment;
    timeline.at(moment);
  },
  // Characters on the screen that no glyph covers (the program's notice, "no glyph for “ก”
  // (U+0E01)"), each named once: in the status, in the page's language, and the console.
  missingGlyphs(text) {
    console.warn(`kikaku: ${text}`);
    const characters = text.replace(/^no glyph for /, '');
    glyphs = [
      `表示できない文字があります: ${characters}`,
      `These characters cannot be shown: ${characters}`,
    ];
    showStatus();
  },
  // `told`: "Japanese\tEnglish", or one text for both.
  failed(told) {
    drawAtYield(0);
    inputBuffer = 0;
    const [message, english = message] = told.split('\t');
    failure = [
      `エラー — レッスンが止まりました: ${message}`,
      `Error — the lesson stopped: ${english}`,
    ];
    setState('failed');
  },
  sleep(milliseconds) {
    yielding();
    drawAtYield(milliseconds);
    const slept = milliseconds >= TIMER_FLOOR_MS ? timeout(milliseconds) : nextTurn();
    return slept.then(resumed);
  },
  // Settles at the next input, or after `milliseconds` when that is not null: below a
  // timer's floor, after one turn of the event loop.
  nextInput(milliseconds = null) {
    yielding();
    drawAtYield(milliseconds);
    if (milliseconds !== null && milliseconds < TIMER_FLOOR_MS) return nextTurn().then(resumed);
    return new Promise((resolve) => {
      const timer =
        milliseconds === null ? null : setTimeout(inputArrived, Math.ceil(milliseconds));
      // Input ends the timer too: one left behind would wake the browser for nothing.
      inputWaiter = () => {
        clearTimeout(timer);
        resolve();
      };
    }).then(resumed);
  },
};

window.Module = {
  kikakuPage: page,
  // The picture's size is the program's rule: the layout waits for it.
  onRuntimeInitialized: () => {
    performance.mark('kikaku: runtime initialized');
    usePictureRule(pictureRect);
    layout();
    steps.know(programSteps());
  },
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  onAbort: (what) => page.failed(String(what)),
};

// A language chosen: the page's own texts are in it already; the program starts again in it,
// at the step it is at.
useLanguage((chosen) => {
  showTitle();
  showStatus();
  if (inputBuffer === 0) return;
  writeInput(chosen);
  Module._kikaku_language();
  inputArrived();
});
setState('loading');
layout();
loader.start(window.Module, setState);
