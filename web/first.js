// Inline in index.html, at the end of its body (a script of its own, not a module), so that
// the page's first paint is the page as its module will keep it: it settles the page's
// language (language_choice.js, as language.js does) and puts that language's words into
// the page (the catalogs' words its texts need, #kikaku-words, written by make_site.mjs), with
// the offer of the browser's language; where the lesson starts at its first frame it starts
// the poster (poster.js), lays the page out as the module will (page_arrangement.js) and
// draws the poster there. window.kikakuPoster keeps the keys typed until the module runs;
// page.js takes it over, lays out the same page and takes the poster away at the program's
// first frame.
import { chosenIn, remembered, supportedIn } from './language_choice.js';
import { offerButton, offeredLanguage } from './language_offer.js';
import { arrangePage, pageElements } from './page_arrangement.js';
import { startPoster } from './poster.js';
import { Translation } from './translation.js';

function pageWords() {
  try {
    return JSON.parse(document.getElementById('kikaku-words').textContent);
  } catch {
    return null;
  }
}

// The page in its language; that language, or null where the words are not at hand.
function showLanguage() {
  const known = pageWords();
  if (!known) return null;
  const languages = Object.keys(known.words);
  const language = chosenIn(languages);
  const translation = new Translation(language, known.words[language]);
  translation.showPage();
  document.title = translation.pageTitle(document.title);
  const list = document.getElementById('languages');
  if (list) list.value = language;
  const offer = document.getElementById('language-offer');
  const supported = (tag) => supportedIn(languages, tag);
  const wanted = offer && offeredLanguage(language, remembered(), supported);
  if (wanted) offerButton(offer, wanted, known.offers[wanted] ?? wanted);
  return language;
}

const language = showLanguage();
const poster = language && startPoster(document.getElementById('screen'), language);
if (poster) {
  const { size, ratio } = arrangePage(pageElements());
  poster.place(size.width, size.height, ratio);
  // A poster whose bytes are still on their way does not hold the page's start-up.
  if (!poster.canvas) poster.settled();
}
