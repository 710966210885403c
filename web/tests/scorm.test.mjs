// The SCORM adapter against LMSs of every kind, in Node: an API that answers as SCORM 1.2
// says, one that refuses LMSInitialize, one that answers every call with an error or throws,
// one that holds an unknown location or a status already completed; and the API found in a
// parent, a grandparent, the opener, or not behind a frame of another origin.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Course, STEPS, findApi, timespan } from '../scorm.js';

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

const page = (api, parent = null) => {
  const win = { API: api, opener: null };
  win.parent = parent ?? win;
  return win;
};

// Runs a course through `steps`, then leaves; resolves to what start() said.
function session(win, steps) {
  let clock = 0;
  const course = new Course(win, () => clock);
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

// Completion comes only from the A6 enlarging's read going on to the final menu.
const completions = [
  { steps: STEPS, completed: true },
  { steps: ['A3-turn', 'final'], completed: false, why: 'a jump to the final menu' },
  { steps: ['final', 'final'], completed: false, why: 'a wrong answer at a jumped-to final menu' },
  { steps: ['A6-enlarge', 'final'], completed: true, why: 'the last sheet played from a step' },
  { steps: ['A6-enlarge', '', 'final'], completed: false, why: 'a read off the path between' },
  { steps: STEPS.slice(0, 15), completed: false, why: 'stopped at the last wait' },
];
for (const { steps, completed, why = 'the whole lesson' } of completions) {
  test(`completed: ${completed} after ${why}`, () => {
    const { api, held, log } = lms();
    session(page(api), steps);
    assert.equal(held['cmi.core.lesson_status'], completed ? 'completed' : 'incomplete');
    assert.deepEqual(log.slice(-4), leaving(completed ? '' : 'suspend'));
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
  // A frame of another origin throws at a look at its properties.
  const foreign = page(undefined);
  Object.defineProperty(foreign, 'API', {
    get() {
      throw new Error('SecurityError');
    },
  });
  assert.equal(findApi(page(undefined, foreign)), null);
  assert.equal(findApi(page({ LMSInitialize: 'not a function' })), null);
});

test('the session time in SCORM 1.2’s form', () => {
  assert.deepEqual([0, 59999, 3723000, 36000000 * 1000].map(timespan), [
    '0000:00:00',
    '0000:00:59',
    '0001:02:03',
    '9999:00:00',
  ]);
});
