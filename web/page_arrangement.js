// The page laid out for the space it has: the panel below the picture or beside it (the
// timeline then under the picture, but in full screen), the picture's box sized by the
// layout's rule (layout.js), the room for its focus ring kept or not. The script inline in
// index.html (first.js) lays the page out so before the page's module runs, for the poster,
// and the module (page.js) again at each change of the space: the same space, the same page.
import { HEIGHT, WIDTH, measurePanel, place } from './layout.js';

// The page's elements that the layout moves and sizes.
export function pageElements() {
  const byId = (id) => document.getElementById(id);
  return {
    lesson: byId('lesson'),
    stage: byId('stage'),
    panel: byId('panel'),
    timeline: byId('timeline'),
    canvas: byId('screen'),
  };
}

// The lesson's box inside its padding (the safe area's, in full screen).
function contentBox(element) {
  const { width, height } = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  const px = (property) => parseFloat(style[property]) || 0;
  return {
    width: width - px('paddingLeft') - px('paddingRight'),
    height: height - px('paddingTop') - px('paddingBottom'),
  };
}

// The status lies over the picture near its foot, wherever the picture is in the stage (the
// timeline under it is in the stage too, beside the panel).
function placeStatus(stage, canvas) {
  const picture = canvas.getBoundingClientRect();
  const below = stage.getBoundingClientRect().bottom - picture.bottom;
  stage.style.setProperty('--status-bottom', `${Math.round(below + 0.08 * picture.height)}px`);
}

// Lays the page out: { size: the picture's (layout.js's pictureSize()), ratio: device pixels a
// CSS pixel, under: the timeline's height under the picture (0: it is in the panel) }.
export function arrangePage({ lesson, stage, panel, timeline, canvas }) {
  // The timeline is measured as the panel's first part; beside the panel it goes under the
  // picture, but in full screen, where the picture takes the screen's height.
  lesson.classList.remove('timeline-under');
  panel.prepend(timeline);
  const room = measurePanel(lesson, panel, timeline);
  const { width, height } = contentBox(lesson);
  const ratio = window.devicePixelRatio || 1;
  const full = Boolean(document.fullscreenElement);
  // Beside the panel the timeline lies under the picture, but in full screen. (The panel's
  // widths beside it are measured only where arrange() reads them.)
  const lessRoom = {
    below: room.below,
    under: full ? 0 : room.under,
    get sides() {
      if (full) return room.sides;
      return room.sides.map((side) => ({ ...side, height: side.height - room.under }));
    },
  };
  const { beside, side, picture: size, ringInside } = place(width, height, ratio, lessRoom, full);
  lesson.classList.toggle('ring-inside', ringInside);
  if (beside) {
    lesson.classList.add('beside');
    panel.style.width = `${side}px`;
  }
  if (beside && !full) {
    stage.append(timeline);
    lesson.classList.add('timeline-under');
  }
  canvas.style.width = `${size.width / ratio}px`;
  canvas.style.height = `${size.height / ratio}px`;
  // Below the picture's own size the browser reduces it, smoothly, so that no stroke is lost.
  canvas.classList.toggle('reduced', size.width < WIDTH || size.height < HEIGHT);
  const under = lesson.classList.contains('timeline-under')
    ? timeline.getBoundingClientRect().height
    : 0;
  placeStatus(stage, canvas);
  document.body.dataset.arranged = '';
  return { size, ratio, under };
}
