// The SCORM adapter against LMSs of every kind, in Node: a lenient API, a strict one that
// holds it to SCORM 1.2's letter (strict_lms.mjs), one that refuses LMSInitialize, one that
// answers every call with an error or throws, one that holds an unknown location or a
// status already completed; the steps shown kept across sessions and completion only once
// all are shown; who decides the start; the API found in a parent, a grandparent, the
// opener, a popup's opener, or not behind a frame of another origin; and the manifest.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { scormManifest } from '../make_channels.mjs';
import { Course, connect, findApi, seenIn, timespan } from '../scorm.js';
import { STEPS } from './harness.mjs';
import { StrictLms } from './strict_lms.mjs';

// The page's events as a browser makes them; Node.js has CustomEvent only from version 19.
const CustomEvent =
  globalThis.CustomEvent ??
  class extends Event {
    constructor(type, init = {}) {
      super(type, init);
      this.detail = init.detail ?? null;
    }
  };

// An LMS's API holding `values`, logging every call; `answer(name, args)` may change what a
// call answers (undefined: the usual).
function lms(values = {}, answer = () => undefined) {
  const held = {
    'cmi.core.entry': 'ab-initio',
    'cmi.core.lesson_status': 'not attempted',
    ...values,
  };
  const log = [];
  const api = {};
  const usual = {
    LMSInitialize: () => 'true',
    LMSFinish: () => 'true',
    LMSCommit: () => 'true',
    LMSGetValue: (element) => held[element] ?? '',
    LMSSetValue: (element, value) => {
      held[element] = value;
      return 'true';
    },
  };
  for (const [name, usualAnswer] of Object.entries(usual)) {
    api[name] = (...args) => {
      log.push([name, ...args]);
      const answered = answer(name, args);
      return answered === undefined ? usualAnswer(...args) : answered();
    };
  }
  return { api, held, log, sets: () => log.filter(([name]) => name === 'LMSSetValue') };
}

// A window holding `api`, framed in `parent` (none: a top window).
const page = (api, parent = null) => {
  const win = { API: api, opener: null };
  win.parent = parent ?? win;
  win.top = parent ? parent.top : win;
  return win;
};

// Runs a course through `steps`, then leaves; resolves to what start() said.
function session(win, steps) {
  let clock = 0;
  const course = new Course(win, STEPS, () => clock);
  const start = course.start();
  for (const step of steps) {
    clock += 1000;
    course.reached(step);
  }
  clock = 3723000;
  course.leave();
  return start;
}

const leaving = (exit) => [
  ['LMSSetValue', 'cmi.core.exit', exit],
  ['LMSSetValue', 'cmi.core.session_time', '0001:02:03'],
  ['LMSCommit', ''],
  ['LMSFinish', ''],
];
const locations = (sets) =>
  sets.filter(([, element]) => element === 'cmi.core.lesson_location').map(([, , step]) => step);

test('a whole lesson: initialised, incomplete, the location at every step, completed, left', () => {
  const { api, held, log, sets } = lms();
  assert.equal(session(page(api), STEPS), null);
  assert.deepEqual(log[0], ['LMSInitialize', '']);
  assert.deepEqual(sets()[0], ['LMSSetValue', 'cmi.core.lesson_status', 'incomplete']);
  assert.deepEqual(locations(sets()), STEPS);
  assert.equal(held['cmi.core.lesson_status'], 'completed');
  assert.deepEqual(log.slice(-4), leaving(''));
});

test('left halfway: incomplete, suspended at its step; opened again it resumes there', () => {
  const first = lms();
  session(page(first.api), STEPS.slice(0, 6));
  assert.equal(first.held['cmi.core.lesson_status'], 'incomplete');
  assert.equal(first.held['cmi.core.lesson_location'], 'A4-slide');
  assert.deepEqual(first.log.slice(-4), leaving('suspend'));
  const again = lms({
    'cmi.core.entry': 'resume',
    'cmi.core.lesson_location': 'A4-slide',
    'cmi.core.lesson_status': 'incomplete',
  });
  assert.equal(session(page(again.api), ['A4-slide', 'A4-enlarge']), 'A4-slide');
  assert.deepEqual(locations(again.sets()), ['A4-enlarge']);
});

// Completion comes only from every step shown, in this session and the earlier ones that
// cmi.suspend_data lists.
const ALL_BUT_LAST = STEPS.slice(0, 15).join(',');
const completions = [
  { steps: STEPS, completed: true },
  { steps: [...STEPS].reverse(), completed: true, why: 'every step chosen, last first' },
  { steps: ['A6-enlarge', 'final'], completed: false, why: 'A6 enlarging chosen and one key' },
  { steps: ['A3-turn', 'final'], completed: false, why: 'a jump to the final menu' },
  { steps: ['A6-enlarge', '', 'final'], completed: false, why: 'a read off the path between' },
  { steps: STEPS.slice(0, 15), completed: false, why: 'stopped at the last wait' },
  {
    steps: ['final'],
    completed: true,
    why: 'the last step after fifteen in earlier sessions',
    held: { 'cmi.suspend_data': ALL_BUT_LAST },
  },
  {
    steps: ['A3-turn'],
    completed: false,
    why: 'fifteen steps, the last still missing, among what no step names',
    held: { 'cmi.suspend_data': `${STEPS.slice(1, 15).join(',')},A7-fold,,final-menu` },
  },
];
for (const { steps, completed, why = 'the whole lesson', held = {} } of completions) {
  test(`completed: ${completed} after ${why}`, () => {
    const { api, log, held: values } = lms(held);
    session(page(api), steps);
    assert.equal(values['cmi.core.lesson_status'], completed ? 'completed' : 'incomplete');
    assert.deepEqual(log.slice(-4), leaving(completed ? '' : 'suspend'));
    const seen = new Set([
      ...seenIn(held['cmi.suspend_data'], STEPS),
      ...seenIn(steps.join(','), STEPS),
    ]);
    const listed = STEPS.filter((step) => seen.has(step)).join(',');
    assert.equal(values['cmi.suspend_data'], listed, 'the steps shown, in order');
  });
}

test('a status the LMS holds as completed is never lowered', () => {
  for (const status of ['completed', 'passed']) {
    const { api, held, sets } = lms({ 'cmi.core.lesson_status': status });
    session(page(api), ['A3-turn']);
    assert.equal(held['cmi.core.lesson_status'], status);
    assert.ok(!sets().some(([, element]) => element === 'cmi.core.lesson_status'));
    assert.equal(held['cmi.core.exit'], '');
  }
});

// LMSs that cannot take the lesson: it runs from the title, and nothing wrong is reported.
const broken = [
  {
    why: 'an LMS that refuses LMSInitialize',
    answer: (name) => (name === 'LMSInitialize' ? () => 'false' : undefined),
    reported: [],
  },
  {
    why: 'an LMS whose LMSInitialize throws',
    answer: (name) =>
      name === 'LMSInitialize'
        ? () => {
            throw new Error('no session');
          }
        : undefined,
    reported: [],
  },
  {
    why: 'an LMS that answers every call but LMSInitialize with an error',
    answer: (name) => (name === 'LMSInitialize' ? undefined : () => 'false'),
    values: { 'cmi.core.entry': 'resume', 'cmi.core.lesson_location': 'A5-turn' },
    status: 'not attempted',
  },
  {
    why: 'an LMS whose every other call throws',
    answer: (name) =>
      name === 'LMSInitialize'
        ? undefined
        : () => {
            throw new TypeError('broken');
          },
    status: 'not attempted',
  },
  {
    why: 'an LMS holding an unknown location',
    values: { 'cmi.core.entry': 'resume', 'cmi.core.lesson_location': 'A9-fold' },
    status: 'incomplete',
  },
  {
    why: 'an LMS holding a location but no resume',
    values: { 'cmi.core.entry': '', 'cmi.core.lesson_location': 'A5-turn' },
    status: 'incomplete',
  },
];
for (const { why, answer, values, reported, status } of broken) {
  test(`${why}: the lesson starts at the title, no wrong status`, () => {
    const { api, held, sets } = lms(values, answer);
    assert.equal(session(page(api), ['A3-turn', 'final']), null);
    if (reported) assert.deepEqual(sets(), reported);
    if (status) assert.equal(held['cmi.core.lesson_status'], status);
    assert.notEqual(held['cmi.core.lesson_status'], 'completed');
  });
}

test('the API is found in a parent, up to seven frames up, or in the opener; not beyond', () => {
  const { api } = lms();
  const chain = (depth) => {
    let win = page(api);
    for (let i = 0; i < depth; i += 1) win = page(undefined, win);
    return win;
  };
  assert.equal(findApi(chain(0)), api);
  assert.equal(findApi(chain(7)), api);
  assert.equal(findApi(chain(8)), null);
  const popup = page(undefined);
  popup.opener = chain(1);
  assert.equal(findApi(popup), api);
  // The SCO framed in a popup: the popup's top window has the opener, a frame of the LMS's
  // page whose parent holds the API; the search goes as far up from there as from the SCO.
  for (const [depth, found] of [
    [1, api],
    [7, api],
    [8, null],
  ]) {
    const launcher = page(undefined);
    launcher.opener = chain(depth);
    assert.equal(findApi(page(undefined, page(undefined, launcher))), found, `opener ${depth}`);
  }
  // A frame of another origin throws at a look at its properties.
  const foreign = page(undefined);
  Object.defineProperty(foreign, 'API', {
    get() {
      throw new Error('SecurityError');
    },
  });
  assert.equal(findApi(page(undefined, foreign)), null);
  const hidden = page(undefined);
  Object.defineProperty(hidden, 'opener', {
    get() {
      throw new Error('SecurityError');
    },
  });
  assert.equal(findApi(page(undefined, hidden)), null);
  assert.equal(findApi(page({ LMSInitialize: 'not a function' })), null);
});

// Sessions of one student under the strict LMS: every call in order, every value taken.
test('under a strict LMS: a lesson left halfway, resumed, completed and opened again, without a fault', () => {
  const first = new StrictLms();
  assert.equal(session(page(first), STEPS.slice(0, 6)), null);
  const second = first.next();
  assert.equal(second.committed['cmi.core.entry'], 'resume');
  assert.equal(session(page(second), STEPS.slice(5)), 'A4-slide');
  assert.equal(second.committed['cmi.core.lesson_status'], 'completed');
  assert.equal(second.committed['cmi.suspend_data'], STEPS.join(','));
  const third = second.next();
  assert.equal(session(page(third), ['A5-turn']), null);
  assert.equal(third.committed['cmi.core.lesson_status'], 'completed');
  for (const [n, strict] of [first, second, third].entries()) {
    assert.deepEqual(strict.faults, [], `session ${n + 1}`);
    assert.equal(strict.state, 'finished', `session ${n + 1}`);
  }
});

test('under a strict LMS nothing is called after LMSFinish, nor without LMSInitialize', () => {
  const strict = new StrictLms();
  const course = new Course(page(strict), STEPS);
  course.start();
  course.reached('A3-turn');
  course.leave();
  const calls = strict.calls.length;
  course.reached('A3-slide');
  course.leave();
  assert.equal(strict.calls.length, calls);
  // A second page in the same session (a reload after LMSFinish) is refused: the plain page.
  const again = new Course(page(strict), STEPS);
  assert.equal(again.start(), null);
  again.reached('A3-turn');
  again.leave();
  assert.deepEqual(strict.calls.slice(calls).map(([name]) => name), ['LMSInitialize']);
  assert.deepEqual(strict.faults, [['LMSInitialize', '', 101]]);
});

test('the strict LMS refuses what SCORM 1.2 refuses', () => {
  const strict = new StrictLms();
  const cases = [
    ['LMSGetValue', ['cmi.core.lesson_status'], '', 301],
    ['LMSCommit', [''], 'false', 301],
    ['LMSInitialize', ['x'], 'false', 201],
    ['LMSInitialize', [''], 'true', 0],
    ['LMSInitialize', [''], 'false', 101],
    ['LMSGetValue', ['cmi.core.lesson_statuz'], '', 201],
    ['LMSGetValue', ['cmi.interactions._count'], '', 401],
    ['LMSGetValue', ['cmi.core.exit'], '', 404],
    ['LMSSetValue', ['cmi.core.entry', 'resume'], 'false', 403],
    ['LMSSetValue', ['cmi.core._children', 'x'], 'false', 402],
    ['LMSSetValue', ['cmi.core.lesson_status', 'not attempted'], 'false', 405],
    ['LMSSetValue', ['cmi.core.lesson_status', 'done'], 'false', 405],
    ['LMSSetValue', ['cmi.core.lesson_location', 'x'.repeat(256)], 'false', 405],
    ['LMSSetValue', ['cmi.core.lesson_location', 'x'.repeat(255)], 'true', 0],
    ['LMSSetValue', ['cmi.suspend_data', 'x'.repeat(4097)], 'false', 405],
    ['LMSSetValue', ['cmi.suspend_data', 'x'.repeat(4096)], 'true', 0],
    ['LMSSetValue', ['cmi.core.exit', 'away'], 'false', 405],
    ['LMSSetValue', ['cmi.core.session_time', '1:02:03'], 'false', 405],
    ['LMSSetValue', ['cmi.core.session_time', '0000:61:00'], 'false', 405],
    ['LMSSetValue', ['cmi.core.session_time', '01:02:03.5'], 'true', 0],
    ['LMSSetValue', ['cmi.core.score.raw', 50], 'false', 405],
    ['LMSGetValue', ['cmi.core.score._children'], 'raw,min,max', 0],
    ['LMSFinish', [''], 'true', 0],
    ['LMSSetValue', ['cmi.core.exit', ''], 'false', 301],
  ];
  for (const [name, args, answer, code] of cases) {
    const what = `${name}(${args.map(String).join(', ').slice(0, 40)})`;
    assert.equal(strict[name](...args), answer, what);
    assert.equal(strict.LMSGetLastError(), String(code), what);
  }
});

// A window of the SCO for connect(): its address, its history and its events.
function scoWindow(api, href) {
  const win = new EventTarget();
  Object.assign(win, page(api));
  win.top = win;
  win.parent = win;
  win.location = { href };
  win.history = {
    state: null,
    replaceState: (state, unused, url) => {
      win.location.href = String(url);
    },
  };
  return win;
}

// Where the lesson starts: under an LMS, only where its data says, and the page's own offer
// to go on is refused; without one, the address and the offer are the page's.
test('under an LMS the LMS alone decides the start', () => {
  const base = 'https://lms.example/sco/index.html';
  const cases = [
    { why: 'a new attempt', api: new StrictLms(), href: `${base}#A4-turn`, start: base },
    {
      why: 'a resumed one',
      api: new StrictLms({ 'cmi.core.entry': 'resume', 'cmi.core.lesson_location': 'A5-turn' }),
      href: base,
      start: `${base}#A5-turn`,
    },
    {
      why: 'no LMS',
      api: undefined,
      href: `${base}#A4-turn`,
      start: `${base}#A4-turn`,
      offers: true,
    },
  ];
  for (const { why, api, href, start, offers = false } of cases) {
    const win = scoWindow(api, href);
    connect(win);
    // The page tells the program's steps once it is loaded, before its first run.
    win.dispatchEvent(new CustomEvent('kikaku:steps', { detail: { steps: STEPS } }));
    assert.equal(win.location.href, start, why);
    const offer = new CustomEvent('kikaku:offer', { cancelable: true });
    assert.equal(win.dispatchEvent(offer), offers, `${why}: the page offers to go on`);
  }
});

// The student's language: the LMS's, named in the address before the page starts (the page
// maps the tag to its own languages), unless the launch address names one; nothing where
// the LMS holds none, or no tag.
test('under an LMS the address names the student’s language before the page starts', () => {
  const base = 'https://lms.example/sco/index.html';
  const held = (language) => new StrictLms({ 'cmi.student_preference.language': language });
  const cases = [
    { api: held('pt-BR'), href: `${base}#A4-turn`, now: `${base}?lang=pt-BR#A4-turn` },
    { api: held(' zh_CN '), href: base, now: `${base}?lang=zh_CN` },
    { api: held('de'), href: `${base}?lang=ko`, now: `${base}?lang=ko` },
    { api: held(''), href: base, now: base },
    { api: held('Deutsch, bitte'), href: base, now: base },
    { api: undefined, href: base, now: base },
  ];
  for (const { api, href, now } of cases) {
    const win = scoWindow(api, href);
    connect(win);
    assert.equal(win.location.href, now, href);
  }
  // Connected before the program has loaded: leaving then still finishes the session.
  const api = held('de');
  const win = scoWindow(api, base);
  connect(win);
  win.dispatchEvent(new Event('pagehide'));
  assert.equal(api.state, 'finished');
  assert.deepEqual(api.faults, []);
});

// A language chosen on the page: kept as the student's preference at once, committed, and the
// session stays open; a tag that is no language, or one after the session, is not sent.
test('under an LMS a language chosen on the page becomes the student’s preference', () => {
  const base = 'https://lms.example/sco/index.html';
  const api = new StrictLms({ 'cmi.student_preference.language': 'de' });
  const win = scoWindow(api, base);
  connect(win);
  win.dispatchEvent(new CustomEvent('kikaku:steps', { detail: { steps: STEPS } }));
  win.dispatchEvent(new CustomEvent('kikaku:step', { detail: { step: 'A3-turn' } }));
  const choose = (language) =>
    win.dispatchEvent(new CustomEvent('kikaku:language', { detail: { language } }));
  choose('pt-BR');
  assert.equal(api.committed['cmi.student_preference.language'], 'pt-BR');
  assert.equal(api.state, 'running');
  assert.equal(api.committed['cmi.suspend_data'], 'A3-turn');
  choose('Deutsch, bitte');
  assert.equal(api.values['cmi.student_preference.language'], 'pt-BR');
  win.dispatchEvent(new Event('pagehide'));
  choose('ko');
  assert.equal(api.committed['cmi.student_preference.language'], 'pt-BR');
  assert.deepEqual(api.faults, []);
});

// The manifest names the schemas of SCORM 1.2's content package: IMS CP 1.1.2, IMS metadata
// 1.2.1 and the ADL CP extensions, each with its file.
test('the manifest names its schemas', () => {
  const manifest = scormManifest('1.2.3', 'index.html', ['index.html']);
  const xpath = (expression) =>
    execFileSync('xmllint', ['--xpath', expression, '-'], {
      input: manifest,
      encoding: 'utf8',
    }).trim();
  const namespaces = xpath(
    "string(/*/@*[local-name()='schemaLocation' and namespace-uri()='http://www.w3.org/2001/XMLSchema-instance'])",
  ).split(/\s+/);
  const located = new Map();
  for (let i = 0; i < namespaces.length; i += 2) located.set(namespaces[i], namespaces[i + 1]);
  assert.deepEqual(Object.fromEntries(located), {
    'http://www.imsproject.org/xsd/imscp_rootv1p1p2': 'imscp_rootv1p1p2.xsd',
    'http://www.imsglobal.org/xsd/imsmd_rootv1p2p1': 'imsmd_rootv1p2p1.xsd',
    'http://www.adlnet.org/xsd/adlcp_rootv1p2': 'adlcp_rootv1p2.xsd',
  });
  assert.equal(xpath('namespace-uri(/*)'), 'http://www.imsproject.org/xsd/imscp_rootv1p1p2');
  assert.equal(
    xpath("namespace-uri(//*[local-name()='resource']/@*[local-name()='scormtype'])"),
    'http://www.adlnet.org/xsd/adlcp_rootv1p2',
  );
});

test('the session time in SCORM 1.2’s form', () => {
  assert.deepEqual([0, 59999, 3723000, 36000000 * 1000].map(timespan), [
    '0000:00:00',
    '0000:00:59',
    '0001:02:03',
    '9999:00:00',
  ]);
});
