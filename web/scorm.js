// The lesson as a SCORM 1.2 SCO: where an LMS lends the page its API (window.API in a parent
// frame, in the opener, or in the opener of the popup the SCO is framed in, as SCORM 1.2's
// run-time environment says), the page reports to it:
//   - LMSInitialize before the page starts, and the student's language where the LMS holds
//     one (cmi.student_preference.language: "de", "pt-BR"), named in the address (?lang=)
//     for the page to take, unless the launch address names one already;
//   - once the program is loaded, cmi.core.lesson_status "incomplete", unless the LMS holds
//     "completed" already (a status is never lowered);
//   - cmi.core.lesson_location, the step at each read (A4-slide);
//   - cmi.suspend_data, the steps shown so far, in this session and the ones before it
//     ("A3-turn,A3-slide"); "completed" once all of them have been shown, so that a jump to
//     the last steps completes nothing;
//   - a language chosen on the page, as the student's preference
//     (cmi.student_preference.language, "pt-BR"), committed at once: the next session opens
//     in it;
//   - on leaving (pagehide): cmi.core.exit "suspend" ("" once completed), the
//     session's time, LMSCommit and LMSFinish;
//   - only the LMS decides where the lesson starts: opened with cmi.core.entry "resume", at
//     cmi.core.lesson_location (the address's fragment names that step before the page
//     starts, and the page starts there); otherwise at the beginning, and the page does not
//     offer to go on from the step its own storage remembers (on a shared computer, another
//     student's place).
// Without an API, or with one that refuses LMSInitialize, it does nothing: the plain page.
// An LMS that answers a call with an error or throws gets nothing more from that call; the
// lesson never hears of it.
//
// What the page tells it: once the program is loaded, before its first run, the lesson's
// steps in order, the path on which every menu goes on (the program's own list):
//   window.dispatchEvent(new CustomEvent('kikaku:steps', { detail: { steps } }))
// which is when the adapter reads where the lesson is to start; when the student chooses a
// language, window.dispatchEvent(new CustomEvent('kikaku:language', { detail: { language } }));
// at each read, the page dispatches
//   window.dispatchEvent(new CustomEvent('kikaku:step', { detail: { step } }))
// with the read's step name ('' for a read off the path where every menu goes on), and
// before it offers to go on from its storage, a cancelable 'kikaku:offer' event. This
// module must listen before the page's program is loaded: sco.js connects it, and
// the SCORM package's build puts sco.js before page.js.

// SCORM 1.2 looks this many frames up for the API.
const MOST_PARENTS = 7;
// How cmi.suspend_data lists the steps shown.
const SEPARATOR = ',';
// A language tag as an LMS may hold it ("de", "pt-BR", "zh_CN"); the page maps it to its own.
const LANGUAGE_TAG = /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{1,8})*$/;

// The API in `win` or one of its parents, or null; a frame of another origin is no way up.
function apiAbove(win) {
  try {
    for (let tries = 0; win && tries <= MOST_PARENTS; tries += 1) {
      const api = win.API;
      if (api && typeof api.LMSInitialize === 'function') return api;
      if (!win.parent || win.parent === win) return null;
      win = win.parent;
    }
  } catch {
    // A parent of another origin: no API is reachable through it.
  }
  return null;
}

// `win`'s opener, or null (a window of another origin may hide it).
function openerOf(win) {
  try {
    return win?.opener ?? null;
  } catch {
    return null;
  }
}

// `win`'s top window (where a popup's opener is known), or null.
function topOf(win) {
  try {
    return win.top ?? null;
  } catch {
    return null;
  }
}

// The LMS's API for the page in `win`: in its parents, then in its opener's, then in those
// of its top window's opener (the SCO in a frame of a popup that the LMS opened).
export function findApi(win) {
  const top = topOf(win);
  const openers = [openerOf(win), top === win ? null : openerOf(top)];
  let api = apiAbove(win);
  for (const opener of openers) api ??= opener ? apiAbove(opener) : null;
  return api;
}

// The lesson's `steps` that cmi.suspend_data lists, as a set (what the LMS holds may be
// anything).
export function seenIn(text, steps) {
  const named = new Set(String(text ?? '').split(SEPARATOR));
  return new Set(steps.filter((step) => named.has(step)));
}

// cmi.suspend_data for the steps `seen`, in the order of the lesson's `steps`.
const suspendData = (seen, steps) => steps.filter((step) => seen.has(step)).join(SEPARATOR);

// A SCORM 1.2 session's time, "HHHH:MM:SS".
export function timespan(milliseconds) {
  const seconds = Math.max(0, Math.floor(milliseconds / 1000));
  const two = (n) => String(n).padStart(2, '0');
  const hours = String(Math.min(9999, Math.floor(seconds / 3600))).padStart(4, '0');
  return `${hours}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
}

// A call of the LMS: its answer as a string, or null when it threw.
function call(api, name, ...args) {
  try {
    const answer = api[name](...args);
    return answer === undefined || answer === null ? '' : String(answer);
  } catch {
    return null;
  }
}

const succeeded = (answer) => answer === 'true';

export class Course {
  // `win` is the page's window; `steps` the lesson's, in order; `now()` the time in
  // milliseconds.
  constructor(win, steps, now = () => Date.now()) {
    this.win = win;
    this.steps = steps;
    this.now = now;
    this.api = null;
    this.completed = false;
    this.seen = new Set(); // the steps shown, in this session and the LMS's earlier ones
    this.location = null;
    this.startedAt = now();
    this.finished = false;
  }

  // Connects to the LMS if there is one (once), and never throws: whether it is connected.
  open() {
    if (this.api !== null) return true;
    const api = findApi(this.win);
    if (!api || !succeeded(call(api, 'LMSInitialize', ''))) return false;
    this.api = api;
    return true;
  }

  // The student's language as the LMS holds it, or null where it holds none.
  language() {
    if (this.api === null) return null;
    const held = call(this.api, 'LMSGetValue', 'cmi.student_preference.language')?.trim();
    return held && LANGUAGE_TAG.test(held) ? held : null;
  }

  // Connects to the LMS if there is one, and never throws: returns the step the lesson is
  // to start at, or null for the beginning.
  start() {
    if (!this.open()) return null;
    const { api } = this;
    const status = call(api, 'LMSGetValue', 'cmi.core.lesson_status');
    this.completed = status === 'completed' || status === 'passed';
    this.seen = seenIn(call(api, 'LMSGetValue', 'cmi.suspend_data'), this.steps);
    if (!this.completed) this.set('cmi.core.lesson_status', 'incomplete');
    const entry = call(api, 'LMSGetValue', 'cmi.core.entry');
    const location = call(api, 'LMSGetValue', 'cmi.core.lesson_location');
    const resumed = entry === 'resume' && this.steps.includes(location) ? location : null;
    this.location = resumed;
    this.completeIfAllSeen();
    this.commit();
    return resumed;
  }

  // Completed once every step has been shown.
  completeIfAllSeen() {
    if (!this.completed && this.seen.size === this.steps.length) {
      this.completed = this.set('cmi.core.lesson_status', 'completed');
    }
  }

  set(element, value) {
    return this.api !== null && succeeded(call(this.api, 'LMSSetValue', element, value));
  }

  commit() {
    if (this.api !== null) call(this.api, 'LMSCommit', '');
  }

  // A read began at `step`.
  reached(step) {
    if (this.api === null || this.finished || !this.steps.includes(step)) return;
    let changed = false;
    if (step !== this.location && this.set('cmi.core.lesson_location', step)) {
      this.location = step;
      changed = true;
    }
    if (!this.seen.has(step)) {
      this.seen.add(step);
      this.set('cmi.suspend_data', suspendData(this.seen, this.steps));
      this.completeIfAllSeen();
      changed = true;
    }
    // Committed at once: a browser closed without a pagehide loses nothing.
    if (changed) this.commit();
  }

  // The student chose `language` on the page ("pt-BR").
  preferLanguage(language) {
    if (this.finished || typeof language !== 'string' || !LANGUAGE_TAG.test(language)) return;
    if (this.set('cmi.student_preference.language', language)) this.commit();
  }

  // The page is left: the LMS hears how to take it up again, once.
  leave() {
    if (this.api === null || this.finished) return;
    this.finished = true;
    this.set('cmi.core.exit', this.completed ? '' : 'suspend');
    this.set('cmi.core.session_time', timespan(this.now() - this.startedAt));
    this.commit();
    call(this.api, 'LMSFinish', '');
  }
}

// The address's fragment names `step` (none for ''), without a history entry.
function startAt(win, step) {
  try {
    const url = new URL(win.location.href);
    url.hash = step;
    if (url.href !== win.location.href) win.history.replaceState(win.history.state, '', url);
  } catch {
    // An address the page may not change: the lesson starts where it says.
  }
}

// The address names `language` (?lang=), without a history entry, unless it names one.
function speak(win, language) {
  try {
    const url = new URL(win.location.href);
    if (language === null || url.searchParams.has('lang')) return;
    url.searchParams.set('lang', language);
    win.history.replaceState(win.history.state, '', url);
  } catch {
    // An address the page may not change: the page's own choice of language stands.
  }
}

// Reports the page in `win` to its LMS, if it has one: at once, before the page starts, the
// student's language; once the page knows the lesson's steps, the LMS alone says where the
// lesson starts (a fragment the address had is dropped, and the page's own offer to go on
// is refused).
export function connect(win) {
  const course = new Course(win, []);
  if (!course.open()) return;
  speak(win, course.language());
  win.addEventListener('kikaku:offer', (offer) => offer.preventDefault());
  win.addEventListener('pagehide', () => course.leave());
  win.addEventListener('kikaku:language', (chosen) =>
    course.preferLanguage(chosen.detail?.language),
  );
  const report = (event) => {
    course.steps = event.detail?.steps ?? [];
    startAt(win, course.start() ?? '');
    win.addEventListener('kikaku:step', (read) => course.reached(read.detail?.step ?? ''));
  };
  win.addEventListener('kikaku:steps', report, { once: true });
}
