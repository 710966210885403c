// The timeline's moments for the page's tests: where a moment lies on the path where every
// menu goes on (its step and the frame after its read), and the recorder's keys that reach
// it: the answers up to its step, then, for a frame, the step's answer with frame keys.

// `timeline`: window.kikaku.timeline ({ count, moment, steps: [{ name, moment }] }). The step's
// index (-1 before the first read), its name, the frame after it (0: the read) and the
// animation's count of frames.
export function placeOf(timeline, moment) {
  const { steps, count } = timeline;
  let index = -1;
  while (index + 1 < steps.length && steps[index + 1].moment <= moment) index += 1;
  const from = index < 0 ? -1 : steps[index].moment;
  const next = index + 1 < steps.length ? steps[index + 1].moment : count;
  return {
    index,
    step: index < 0 ? '' : steps[index].name,
    frame: moment - from,
    frames: next - from - 1,
  };
}

// The answer the path gives at a step: "1" at a menu, any key at a wait.
const answer = (name) => (name.endsWith('-menu') ? '1<CR>' : 'a');

// kikaku-record's keys whose last shot is the picture at `place` (placeOf()), after a read.
export function scriptTo(timeline, place) {
  if (place.index < 0) throw new Error('the recorder reaches no frame before the first read');
  const before = timeline.steps.slice(0, place.index).map((step) => answer(step.name));
  if (place.frame === 0) return before.join(' ');
  const frames = ['[<S-Right>]', ...Array(place.frame - 1).fill('<S-Right>')];
  return [...before, answer(place.step), ...frames].join(' ');
}

// Where moment `moment` lies across the timeline's track, as a share of its width.
export const shareOf = (timeline, moment) => moment / Math.max(1, timeline.count - 1);
