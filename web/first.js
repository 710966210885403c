// Inline at the end of index.html's body (a script of its own, not a module): it decides, as
// soon as the page's markup is here, whether the poster (poster.js) shows, and starts it:
// window.kikakuPoster, which page.js lays out with the page (its first layout draws it, once
// the page's panel is as it will stay) and takes away at the program's first frame.
import { startPoster } from './poster.js';

startPoster(document.getElementById('screen'));
