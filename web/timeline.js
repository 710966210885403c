// The lesson's timeline, under the picture: every moment of the path where every menu goes on
// (the program's frames on it, screen/timeline.h), its steps marked and named, the
// moment shown. A click or a drag on it goes to that moment, paused there; letting go stays
// paused. To assistive technology it is a slider whose value names the step and the frame
// ("A4 · 回転 · 7 / 18"); with the focus on it the arrows move a frame, Page Up and Page Down
// a step, Home and End go to the start and to the final menu. The program places the moment
// shown (another path's too, by its step and frame) and tells it; the page only asks.
//
// A drag asks for a moment at each pointer move; the program keeps only the latest one that
// it has not yet reached (screen/web/page_events.h), so the picture follows the pointer.
//
// While the lesson plays, the moment changes at every picture, and each change of the
// thumb's place or of the slider's value (its words, and the title that shows them) costs
// the browser a style recalculation, its layers' update and a frame composited again. So
// the thumb moves only when its place changes by a device pixel, and both follow the moment
// at once only while someone can be at the slider: with the focus on it, during a drag, and
// whenever the lesson is not playing (paused, at a wait, ended). While it plays unwatched,
// the thumb moves at most four times a second and the value is written at most once a
// second; both are exact again as soon as it stops or the slider takes the focus.

const SHEET = /^(A\d)-/;
// How often the thumb moves and the value is written at most while the lesson plays
// unwatched.
const UNWATCHED_THUMB_MS = 250;
const UNWATCHED_VALUE_MS = 1000;

export class Timeline {
  // `goTo(moment)` asks the program for a moment.
  constructor(element, goTo) {
    this.element = element;
    this.goTo = goTo;
    this.track = element.querySelector('.track');
    this.rail = element.querySelector('.rail');
    this.count = 0;
    this.steps = []; // { name, moment, words }
    this.moment = 0; // the moment the program shows
    this.shown = null; // the moment the slider shows
    this.asked = null; // the moment a drag or a key asked for last, while it is held
    this.dragging = false;
    this.playing = false; // the lesson plays (neither paused nor waiting)
    this.valued = null; // the moment the slider's value names
    this.valuedAt = -Infinity; // when that value was written (performance.now())
    this.trackWidth = 0; // CSS pixels
    this.thumbAt = null; // the thumb's place on the track, in device pixels
    this.thumbMovedAt = -Infinity; // when it moved last (performance.now())
    new ResizeObserver(([entry]) => {
      this.trackWidth = entry.contentRect.width;
      this.placeThumb();
    }).observe(this.track);
    this.element.addEventListener('focus', () => this.follow(false));
    this.element.addEventListener('pointerdown', (event) => this.onPointerDown(event));
    this.element.addEventListener('pointermove', (event) => this.onPointerMove(event));
    this.element.addEventListener('pointerup', (event) => this.onPointerUp(event));
    this.element.addEventListener('pointercancel', (event) => this.onPointerUp(event));
    this.element.addEventListener('keydown', (event) => this.onKeyDown(event));
  }

  // The program's moments: `count`, and its steps as "NAME\tMOMENT\tWORDS" lines.
  know(count, list) {
    this.count = count;
    this.steps = list
      .split('\n')
      .filter((line) => line !== '')
      .map((line) => {
        const [name, moment, words] = line.split('\t');
        return { name, moment: Number(moment), words };
      });
    this.element.setAttribute('aria-valuemin', '0');
    this.element.setAttribute('aria-valuemax', String(Math.max(0, count - 1)));
    this.drawMarks();
    this.element.hidden = count === 0;
    this.shown = null;
    // The words may be in another language, and the track of another length: both follow
    // at once.
    this.valued = null;
    this.valuedAt = -Infinity;
    this.thumbMovedAt = -Infinity;
    this.show(this.moment);
  }

  // The lesson plays (`on`), or stops: paused, at a wait, ended. Once it stops the slider's
  // value names the moment shown.
  play(on) {
    this.playing = on;
    if (!on) this.follow(false);
  }

  // The program shows moment `moment`.
  at(moment) {
    this.moment = moment;
    if (this.asked === moment) this.asked = null;
    this.show(this.dragging && this.asked !== null ? this.asked : moment);
  }

  // The step a moment is at or after, its index (-1 before the first read), and the frame.
  place(moment) {
    let index = -1;
    while (index + 1 < this.steps.length && this.steps[index + 1].moment <= moment) index += 1;
    const from = index < 0 ? -1 : this.steps[index].moment;
    const next = index + 1 < this.steps.length ? this.steps[index + 1].moment : this.count;
    return { index, frame: moment - from, frames: next - from - 1 };
  }

  // The slider's value in words: the step, and the frame after its read with their count.
  valueText(moment) {
    const { index, frame, frames } = this.place(moment);
    const words = index < 0 ? '' : this.steps[index].words;
    if (index >= 0 && frame === 0) return words;
    const counted = `${frame} / ${frames}`;
    return words ? `${words} · ${counted}` : counted;
  }

  show(moment) {
    if (this.count === 0 || moment === this.shown) return;
    this.shown = moment;
    const watched = !this.playing || this.dragging || document.activeElement === this.element;
    this.follow(!watched);
  }

  // The thumb and the value follow the moment shown: at once, or `unwatched`, each at its
  // pace.
  follow(unwatched) {
    const now = performance.now();
    if (!unwatched || now - this.thumbMovedAt >= UNWATCHED_THUMB_MS) this.placeThumb();
    if (!unwatched || now - this.valuedAt >= UNWATCHED_VALUE_MS) this.writeValue();
  }

  // The thumb rides on a rail as wide as the track, moved by a transform, in whole device
  // pixels: a transform moves the rail's layer, where a change of the thumb's place would
  // lay out and paint the panel again each time.
  placeThumb() {
    if (this.shown === null) return;
    const ratio = window.devicePixelRatio || 1;
    const share = this.shown / Math.max(1, this.count - 1);
    const at = Math.round(share * this.trackWidth * ratio);
    if (at === this.thumbAt) return;
    this.thumbAt = at;
    this.thumbMovedAt = performance.now();
    this.rail.style.transform = `translateX(${at / ratio}px)`;
  }

  // Writes the slider's value for the moment shown, unless it names it already.
  writeValue() {
    if (this.shown === null || this.shown === this.valued) return;
    this.valued = this.shown;
    this.valuedAt = performance.now();
    const words = this.valueText(this.shown);
    this.element.setAttribute('aria-valuenow', String(this.shown));
    this.element.setAttribute('aria-valuetext', words);
    this.element.title = words;
  }

  drawMarks() {
    this.track.querySelectorAll('.mark').forEach((mark) => mark.remove());
    const last = Math.max(1, this.count - 1);
    let sheet = '';
    for (const step of this.steps) {
      const mark = document.createElement('span');
      mark.className = 'mark';
      mark.style.left = `${(step.moment / last) * 100}%`;
      mark.title = step.words;
      mark.dataset.step = step.name;
      // Each sheet's first step stands out.
      const named = SHEET.exec(step.name)?.[1] ?? '';
      if (named && named !== sheet) mark.classList.add('first');
      sheet = named || sheet;
      this.track.append(mark);
    }
  }

  // The moment under a pointer at `clientX`.
  momentAt(clientX) {
    const box = this.track.getBoundingClientRect();
    const share = box.width > 0 ? (clientX - box.left) / box.width : 0;
    return Math.round(Math.min(1, Math.max(0, share)) * Math.max(0, this.count - 1));
  }

  ask(moment) {
    if (this.count === 0) return;
    const clamped = Math.min(this.count - 1, Math.max(0, moment));
    this.asked = clamped;
    this.show(clamped);
    this.goTo(clamped);
  }

  onPointerDown(event) {
    if (!event.isPrimary || event.button !== 0 || this.count === 0) return;
    this.dragging = true;
    this.element.setPointerCapture?.(event.pointerId);
    event.preventDefault();
    this.ask(this.momentAt(event.clientX));
  }

  onPointerMove(event) {
    if (!this.dragging) return;
    const moment = this.momentAt(event.clientX);
    if (moment !== this.asked) this.ask(moment);
  }

  onPointerUp(event) {
    if (!this.dragging) return;
    this.dragging = false;
    this.element.releasePointerCapture?.(event.pointerId);
  }

  // The keys a slider takes: the arrows a frame, Page Up and Page Down a step, Home and End
  // the start and the final menu. Other keys, and these with a modifier, are the page's.
  onKeyDown(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey || this.count === 0) {
      return;
    }
    const from = this.asked ?? this.moment;
    const reads = this.steps.map((step) => step.moment);
    const moves = {
      ArrowLeft: () => from - 1,
      ArrowDown: () => from - 1,
      ArrowRight: () => from + 1,
      ArrowUp: () => from + 1,
      PageUp: () => reads.filter((moment) => moment < from).at(-1) ?? 0,
      PageDown: () => reads.find((moment) => moment > from) ?? this.count - 1,
      Home: () => 0,
      End: () => this.count - 1,
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    event.stopPropagation();
    this.ask(move());
  }
}
