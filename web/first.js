// Inline at the end of index.html's body (a script of its own, not a module): it shows the
// poster (poster.js), the lesson's first frame, as soon as the page's style and markup are
// here, laid out as the page will be, before the page's modules have arrived and run.
import { arrangePage } from './layout.js';
import { startPoster } from './poster.js';

const element = (id) => document.getElementById(id);
const screen = element('screen');
const poster = startPoster(screen);
if (poster) {
  const parts = {
    lesson: element('lesson'),
    stage: element('stage'),
    panel: element('panel'),
    timeline: element('timeline'),
    canvas: screen,
  };
  const { size, ratio } = arrangePage(parts);
  poster.place(size.width, size.height, ratio);
}
