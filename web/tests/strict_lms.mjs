// A strict SCORM 1.2 LMS for the tests: its API (LMSInitialize, LMSGetValue, ...) answers as
// the SCORM 1.2 run-time environment says to the letter, and keeps every call that it
// answered with an error in `faults`, so that a test can ask for none. What it holds to:
//   - the order of calls: nothing but LMSInitialize before LMSInitialize (301), no second
//     LMSInitialize (101), nothing after LMSFinish (301; LMSInitialize again: 101);
//   - the arguments: "" for LMSInitialize, LMSFinish and LMSCommit (201), a string value;
//   - the data model: an element it does not know (201), one of the optional groups it
//     leaves out (401), keywords (202, 203, and 402 when set), read-only elements set (403),
//     write-only ones read (404), and each value's type, vocabulary and length (405):
//     cmi.core.lesson_location at most 255 characters, cmi.suspend_data 4096,
//     cmi.core.lesson_status one of its five words ("not attempted" is the LMS's own),
//     cmi.core.exit one of its four, cmi.core.session_time a CMITimespan.
// Values set count once committed (LMSCommit, or LMSFinish); `committed` is what it keeps,
// and `next()` is the LMS's next session of the same student, as SCORM 1.2 has it: resumed
// after "suspend", a new attempt otherwise.
// A plain module without imports: the tests use it in Node and serve it to the test LMS page.

const ERRORS = {
  0: 'No error',
  101: 'General exception',
  201: 'Invalid argument error',
  202: 'Element cannot have children',
  203: 'Element not an array - cannot have count',
  301: 'Not initialized',
  401: 'Not implemented error',
  402: 'Invalid set value, element is a keyword',
  403: 'Element is read only',
  404: 'Element is write only',
  405: 'Incorrect data type',
};

const string = (most) => (value) => value.length <= most;
const oneOf = (...words) => (value) => words.includes(value);
// CMITimespan: HHHH:MM:SS.SS, the hours of two to four digits, the fraction optional.
const timespan = (value) => {
  const found = value.match(/^(\d{2,4}):(\d{2}):(\d{2})(\.\d{1,2})?$/);
  return found !== null && Number(found[2]) < 60 && Number(found[3]) < 60;
};
// CMIDecimal in 0 to 100, or blank (a score).
const score = (value) => value === '' || (/^\d+(\.\d+)?$/.test(value) && Number(value) <= 100);
const integer = (least, most) => (value) =>
  /^-?\d+$/.test(value) && Number(value) >= least && Number(value) <= most;

// The data model: each element's access (r, w, rw) and, for those a SCO may set, the values
// it takes.
const MODEL = {
  'cmi.core.student_id': { access: 'r' },
  'cmi.core.student_name': { access: 'r' },
  'cmi.core.lesson_location': { access: 'rw', valid: string(255) },
  'cmi.core.credit': { access: 'r' },
  'cmi.core.lesson_status': {
    access: 'rw',
    valid: oneOf('passed', 'completed', 'failed', 'incomplete', 'browsed'),
  },
  'cmi.core.entry': { access: 'r' },
  'cmi.core.score.raw': { access: 'rw', valid: score },
  'cmi.core.score.min': { access: 'rw', valid: score },
  'cmi.core.score.max': { access: 'rw', valid: score },
  'cmi.core.total_time': { access: 'r' },
  'cmi.core.lesson_mode': { access: 'r' },
  'cmi.core.exit': { access: 'w', valid: oneOf('time-out', 'suspend', 'logout', '') },
  'cmi.core.session_time': { access: 'w', valid: timespan },
  'cmi.suspend_data': { access: 'rw', valid: string(4096) },
  'cmi.launch_data': { access: 'r' },
  'cmi.comments': { access: 'rw', valid: string(4096) },
  'cmi.comments_from_lms': { access: 'r' },
  'cmi.student_data.mastery_score': { access: 'r' },
  'cmi.student_data.max_time_allowed': { access: 'r' },
  'cmi.student_data.time_limit_action': { access: 'r' },
  'cmi.student_preference.audio': { access: 'rw', valid: integer(-1, 100) },
  'cmi.student_preference.language': { access: 'rw', valid: string(255) },
  'cmi.student_preference.speed': { access: 'rw', valid: integer(-100, 100) },
  'cmi.student_preference.text': { access: 'rw', valid: integer(-1, 1) },
};
const CHILDREN = {
  'cmi.core._children':
    'student_id,student_name,lesson_location,credit,lesson_status,entry,score,total_time,lesson_mode,exit,session_time',
  'cmi.core.score._children': 'raw,min,max',
  'cmi.student_data._children': 'mastery_score,max_time_allowed,time_limit_action',
  'cmi.student_preference._children': 'audio,language,speed,text',
};
// The optional groups this LMS leaves out.
const NOT_IMPLEMENTED = /^cmi\.(objectives|interactions)\./;

// The calls that can fail (the others tell about the last failure).
const CALLS = ['LMSInitialize', 'LMSFinish', 'LMSCommit', 'LMSGetValue', 'LMSSetValue'];

// What an LMS holds of a student before the first session.
const FIRST = {
  'cmi.core.student_id': 's-0001',
  'cmi.core.student_name': 'Gakusei, Hanako',
  'cmi.core.lesson_location': '',
  'cmi.core.credit': 'credit',
  'cmi.core.lesson_status': 'not attempted',
  'cmi.core.entry': 'ab-initio',
  'cmi.core.total_time': '0000:00:00',
  'cmi.core.lesson_mode': 'normal',
  'cmi.suspend_data': '',
  'cmi.launch_data': '',
};

export class StrictLms {
  // `held`: the data model's values at the session's start, over FIRST's.
  constructor(held = {}) {
    this.committed = { ...FIRST, ...held };
    this.values = { ...this.committed };
    this.state = 'new'; // then 'running', then 'finished'
    this.error = 0;
    this.faults = []; // [call, ...arguments, error code]
    this.calls = []; // [call, ...arguments, answer]
    for (const name of CALLS) this[name] = this.logged(name, this[name].bind(this));
  }

  logged(name, method) {
    return (...args) => {
      const answer = method(...args);
      this.calls.push([name, ...args, answer]);
      if (this.error !== 0) this.faults.push([name, ...args, this.error]);
      return answer;
    };
  }

  // `answer` with error `code` (0: none) remembered for LMSGetLastError.
  answer(code, answer) {
    this.error = code;
    return answer;
  }

  // The error of a session call (LMSInitialize, LMSFinish, LMSCommit) with `parameter`, or 0.
  sessionError(parameter, wanted = 'running') {
    if (parameter !== '') return 201;
    if (this.state === wanted) return 0;
    return wanted === 'new' ? 101 : 301;
  }

  LMSInitialize(parameter) {
    const code = this.sessionError(parameter, 'new');
    if (code !== 0) return this.answer(code, 'false');
    this.state = 'running';
    return this.answer(0, 'true');
  }

  LMSFinish(parameter) {
    const code = this.sessionError(parameter);
    if (code !== 0) return this.answer(code, 'false');
    this.committed = { ...this.values };
    this.state = 'finished';
    return this.answer(0, 'true');
  }

  LMSCommit(parameter) {
    const code = this.sessionError(parameter);
    if (code !== 0) return this.answer(code, 'false');
    this.committed = { ...this.values };
    return this.answer(0, 'true');
  }

  // The error of a call on `element`, for reading or writing it (`access` 'r' or 'w'), or 0.
  elementError(element, access) {
    if (this.state !== 'running') return 301;
    if (typeof element !== 'string' || element === '') return 201;
    if (element in CHILDREN) return access === 'r' ? 0 : 402;
    if (element.endsWith('._children')) return MODEL[element.slice(0, -10)] ? 202 : 201;
    if (element.endsWith('._count')) return NOT_IMPLEMENTED.test(element) ? 401 : 203;
    if (NOT_IMPLEMENTED.test(element)) return 401;
    const known = MODEL[element];
    if (!known) return 201;
    if (!known.access.includes(access)) return access === 'r' ? 404 : 403;
    return 0;
  }

  LMSGetValue(element) {
    const code = this.elementError(element, 'r');
    if (code !== 0) return this.answer(code, '');
    return this.answer(0, CHILDREN[element] ?? this.values[element] ?? '');
  }

  LMSSetValue(element, value) {
    let code = this.elementError(element, 'w');
    if (code === 0 && (typeof value !== 'string' || !MODEL[element].valid(value))) code = 405;
    if (code !== 0) return this.answer(code, 'false');
    this.values[element] = value;
    return this.answer(0, 'true');
  }

  LMSGetLastError() {
    return String(this.error);
  }

  LMSGetErrorString(code) {
    return ERRORS[code] ?? '';
  }

  LMSGetDiagnostic(code) {
    return ERRORS[code === '' ? this.error : code] ?? '';
  }

  // The same student's next session: resumed where this one was suspended, or a new attempt
  // (its place and suspended data gone, its status kept).
  next() {
    const kept = this.committed;
    if (kept['cmi.core.exit'] === 'suspend') {
      return new StrictLms({ ...kept, 'cmi.core.entry': 'resume', 'cmi.core.exit': '' });
    }
    return new StrictLms({
      'cmi.core.lesson_status': kept['cmi.core.lesson_status'],
      'cmi.core.entry': 'ab-initio',
    });
  }
}
