// The page's language. It starts in Japanese unless its address names another (?lang=de, so
// that a teacher's link opens in it) or the student chose one before (remembered in
// localStorage). Japanese shows its English beside it, as the page always did; another
// language shows itself beside the Japanese: this module turns each of the page's
// Japanese/English pairs (an element lang="ja" followed by one lang="en", and the "日本語 /
// English" of an option) into Japanese and that language, from the catalogs (words.js, made
// from po/ at build time), for the pairs in index.html and for every pair the page adds
// later. The caption comes from the program already in the language it shows.
//
// The list in the panel changes the language at once, in place (no reload, which would end
// an LMS's session): the page's texts turn to the language chosen, and the program starts
// again at the same step in it (page.js hears of it through useLanguage). Where the
// browser's languages include a supported one other than Japanese, the panel offers it, in
// that language; it never switches by itself.
import { chosenIn, remembered, supportedIn } from './language_choice.js';
import { offerButton, offeredLanguage } from './language_offer.js';
import { Translation, langOf, untranslateAll } from './translation.js';
import { LANGUAGES, WORDS } from './words.js';

const STORED = 'kikaku.lang';

function remember(language) {
  try {
    window.localStorage.setItem(STORED, language);
  } catch {
    // Nothing is remembered.
  }
}

// A language tag as the browser or an LMS writes it ("de-AT", "pt-br", "zh_Hans_CN") as one
// of the catalogs' ("de", "pt_BR", "zh_CN"), or null.
export const supported = (tag) => supportedIn(LANGUAGES, tag);

// The page's language (a catalog's name), and the language beside the Japanese, as the
// elements' lang names it; both change when the student chooses another (live bindings).
export let language;
export let second;
let translation;
function speak(chosenLanguage) {
  translation = new Translation(chosenLanguage, WORDS[chosenLanguage]);
  language = translation.language;
  second = translation.second;
}
speak(chosenIn(LANGUAGES));

// `japanese` in the page's language (Translation.translate), or null.
export const translate = (japanese) => translation.translate(japanese);

// The page's title, or a part of it (' — 一時停止', its blanks kept), in its language
// (Japanese beside English).
export const pageTitle = (japanese) => translation.pageTitle(japanese);

// Called with the language chosen once the page shows it (see useLanguage).
let changed = () => {};

// The page's language for the document, and the offer and the list in the panel.
// `onChange(language)` hears of a language chosen, once the page's texts are in it: the
// program's own texts are its to change. (The script inline in index.html showed the page
// in its language already, where it ran: nothing changes then.)
export function useLanguage(onChange) {
  changed = onChange;
  translation.showPage();
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'childList') {
        translation.translateTree(record.target);
        for (const node of record.addedNodes) translation.translateTree(node);
      }
    }
  }).observe(document.body, { childList: true, subtree: true });
  showList();
  offerBrowsersLanguage();
}

// The page in `chosen` at once, where it is, and remembered for the next visit: the address
// names it (?lang=, without a history entry, its step kept), so that a reload or a copied
// link keeps it. The page never reloads for it: inside an LMS that would end the session.
function switchTo(chosenLanguage) {
  remember(chosenLanguage);
  try {
    const url = new URL(window.location.href);
    url.searchParams.set('lang', chosenLanguage);
    window.history.replaceState(window.history.state, '', url);
  } catch {
    // An address the page may not change: the language is shown all the same.
  }
  if (chosenLanguage === language) return;
  untranslateAll();
  speak(chosenLanguage);
  translation.showPage();
  const list = document.getElementById('languages');
  if (list) list.value = language;
  const offer = document.getElementById('language-offer');
  if (offer) offer.hidden = true;
  changed(language);
  // For whoever hosts the page (an LMS's adapter, scorm.js): the student's language.
  window.dispatchEvent(
    new CustomEvent('kikaku:language', { detail: { language: langOf(language) } }),
  );
}

function showList() {
  const list = document.getElementById('languages');
  if (!list) return;
  // The build writes the options into index.html (make_site.mjs).
  for (const each of LANGUAGES.filter((name) => !list.querySelector(`option[value="${name}"]`))) {
    const option = document.createElement('option');
    option.value = each;
    option.lang = langOf(each);
    option.textContent = WORDS[each]?.['日本語'] ?? '日本語';
    list.append(option);
  }
  list.value = language;
  list.addEventListener('change', () => {
    if (list.value !== language) switchTo(list.value);
  });
}

// The browser's first supported language other than Japanese, where the page shows
// Japanese and the student chose nothing: one button, in that language.
function offerBrowsersLanguage() {
  const offer = document.getElementById('language-offer');
  const wanted = offer && offeredLanguage(language, remembered(), supported);
  if (!wanted) return;
  const words = WORDS[wanted]?.['この言語で見る'] ?? wanted;
  offerButton(offer, wanted, words).addEventListener('click', () => switchTo(wanted));
}
