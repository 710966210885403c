// The page's side of the lesson. It lends the program (kikaku.js and kikaku.wasm, loaded
// after this script) a canvas and the keyboard:
//   - frames: the program hands over the address of its latest 640 x 400 RGBA frame, which
//     is drawn at the next animation frame, or at once before a wait;
//   - keys: key-down events go to the program's key mapping, which says whether the page
//     takes them; text comes from a hidden text input that keeps the focus, so that
//     keyboard layouts and input methods work;
//   - yields: the program's pauses and waits unwind it (Asyncify) and return to the browser
//     through sleep() and nextInput(), which settle when it is time to go on.
// window.kikaku tells how far the program is (for tests, and for the curious).
'use strict';

(() => {
  const WIDTH = 640;
  const HEIGHT = 400;
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 16;
  // Timers of nested callbacks are clamped to at least this; shorter yields use a message.
  const TIMER_FLOOR_MS = 4;
  // Modifier bits of the program's kikaku_key_down().
  const CTRL = 1;
  const ALT = 2;
  const META = 4;
  const REPEAT = 8;

  const TITLE = '規格の紙';
  const MESSAGES = {
    loading: '読み込み中… Loading…',
    running: '',
    waiting: '',
    paused: '一時停止 — Paused: Pause or Ctrl+P goes on.',
    ended:
      'レッスンは終わりました。Enter キーでもう一度始まります。' +
      ' — The lesson has ended. Press Enter to start it again.',
  };

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const keyboard = document.getElementById('keyboard');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d', { alpha: false });
  const encoder = new TextEncoder();

  const watch = {
    state: 'loading', // running, waiting, paused, ended, failed
    runs: 0, // runs of the program started since the page loaded
    reads: 0, // reads of this run (key waits and line inputs)
    waits: 0, // waits for input of this run
    firstFrameAt: null, // performance.now() of the first frame drawn
    runningAt: null, // when the program last went on after a wait
    waitingAt: null, // when it last began to wait
    busyMs: 0, // how long the program has kept the browser's thread, in all
    longestBusyMs: 0, // and at the longest, between two yields
  };
  window.kikaku = watch;

  function setState(state, message = MESSAGES[state]) {
    watch.state = state;
    document.body.dataset.state = state;
    status.textContent = message;
  }

  // --- frames ----------------------------------------------------------------------------

  let frameAddress = 0;
  let frameDrawn = true;
  let drawRequested = false;

  function draw() {
    drawRequested = false;
    if (frameDrawn) return;
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, frameAddress, WIDTH * HEIGHT * 4);
    context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    frameDrawn = true;
    if (watch.firstFrameAt === null) watch.firstFrameAt = performance.now();
  }

  // --- layout: whole factors of device pixels, the window's width on small screens --------

  let caret = { column: 0, row: 0 };

  function availableSize() {
    if (document.fullscreenElement === stage) {
      return { width: stage.clientWidth, height: stage.clientHeight };
    }
    const others = document.body.getBoundingClientRect().height - stage.offsetHeight;
    return {
      width: document.documentElement.clientWidth,
      height: window.innerHeight - others,
    };
  }

  function layout() {
    const { width, height } = availableSize();
    const ratio = window.devicePixelRatio || 1;
    let cssWidth = width;
    if (width >= WIDTH) {
      const factor = Math.floor(Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT));
      cssWidth = (WIDTH * Math.max(1, factor)) / ratio;
    }
    canvas.style.width = `${cssWidth}px`;
    canvas.style.height = `${(cssWidth * HEIGHT) / WIDTH}px`;
    placeKeyboard();
  }

  // The text input sits on the caret's cell, in the cells' size.
  function placeKeyboard() {
    const scale = canvas.getBoundingClientRect().width / WIDTH;
    keyboard.style.left = `${canvas.offsetLeft + caret.column * CELL_WIDTH * scale}px`;
    keyboard.style.top = `${canvas.offsetTop + caret.row * CELL_HEIGHT * scale}px`;
    keyboard.style.fontSize = `${CELL_HEIGHT * scale * 0.9}px`;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // --- input -----------------------------------------------------------------------------

  let inputBuffer = 0; // where the program takes a key's name or text from; 0: no program
  let inputBufferSize = 0;
  let inputWaiter = null;
  let composing = false;

  function writeInput(text) {
    const bytes = Module.HEAPU8.subarray(inputBuffer, inputBuffer + inputBufferSize - 1);
    const { written } = encoder.encodeInto(text, bytes);
    Module.HEAPU8[inputBuffer + written] = 0;
  }

  function inputArrived() {
    const waiter = inputWaiter;
    inputWaiter = null;
    if (waiter) waiter();
  }

  function onKeyDown(event) {
    if (document.activeElement !== keyboard) keyboard.focus({ preventScroll: true });
    // Keys that an input method takes while it composes are its own.
    if (event.isComposing || event.keyCode === 229 || inputBuffer === 0) return;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    // After the end only a fresh Enter means something: it starts again. (A held one is still
    // the Enter that answered the last menu.)
    if (watch.state === 'ended' && !(event.key === 'Enter' && plain && !event.repeat)) return;
    writeInput(event.key);
    const flags =
      (event.ctrlKey ? CTRL : 0) |
      (event.altKey ? ALT : 0) |
      (event.metaKey ? META : 0) |
      (event.repeat ? REPEAT : 0);
    const taken = Module._kikaku_key_down(flags);
    if (taken === 0) return;
    event.preventDefault();
    if (taken === 2) {
      toggleFullscreen();
    } else {
      inputArrived();
    }
  }

  // Committed text: typed characters, pasted text, and what an input method commits.
  function commitText() {
    const text = keyboard.value.replace(/[\u0000-\u001f\u007f]/g, '');
    keyboard.value = '';
    if (text === '' || inputBuffer === 0 || watch.state === 'ended') return;
    writeInput(text);
    Module._kikaku_text();
    inputArrived();
  }

  document.addEventListener('keydown', onKeyDown, true);
  keyboard.addEventListener('input', (event) => {
    if (!composing && !event.isComposing) commitText();
  });
  keyboard.addEventListener('compositionstart', () => {
    composing = true;
    keyboard.classList.add('composing');
  });
  keyboard.addEventListener('compositionend', () => {
    composing = false;
    keyboard.classList.remove('composing');
    commitText();
  });
  // The text input keeps the focus: after a click anywhere, and when the window comes back.
  document.addEventListener('click', () => keyboard.focus({ preventScroll: true }));
  window.addEventListener('focus', () => keyboard.focus({ preventScroll: true }));
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // --- yields ----------------------------------------------------------------------------

  let resumedAt = null;

  function yielding() {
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

  function nextTurn() {
    return new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(null);
    });
  }

  // --- what the program calls (screen/web/page.cpp) --------------------------------------

  const page = {
    started(buffer, size) {
      inputBuffer = buffer;
      inputBufferSize = size;
      watch.runs += 1;
      watch.reads = 0;
      watch.waits = 0;
      document.title = TITLE;
      resumed();
      setState('running');
      keyboard.focus({ preventScroll: true });
    },
    frameReady(address) {
      frameAddress = address;
      frameDrawn = false;
      if (!drawRequested) {
        drawRequested = true;
        requestAnimationFrame(draw);
      }
    },
    drawNow() {
      draw();
    },
    readStarted(column, row) {
      watch.reads += 1;
      caret = { column, row };
      placeKeyboard();
    },
    waiting(paused) {
      watch.waits += 1;
      watch.waitingAt = performance.now();
      setState(paused ? 'paused' : 'waiting');
    },
    running() {
      watch.runningAt = performance.now();
      setState('running');
    },
    ended() {
      yielding();
      setState('ended');
    },
    showPace(paused, pace) {
      document.title = TITLE + (paused ? ' — 一時停止' : '') + (pace !== 1 ? ` — ${pace}×` : '');
    },
    failed(message) {
      inputBuffer = 0;
      setState('failed', `エラー — The lesson stopped: ${message}`);
    },
    sleep(milliseconds) {
      yielding();
      const slept =
        milliseconds >= TIMER_FLOOR_MS
          ? new Promise((resolve) => setTimeout(resolve, milliseconds))
          : nextTurn();
      return slept.then(resumed);
    },
    nextInput() {
      yielding();
      return new Promise((resolve) => {
        inputWaiter = resolve;
      }).then(resumed);
    },
  };

  window.Module = {
    kikakuPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => page.failed(String(what)),
  };

  setState('loading');
  layout();
})();
