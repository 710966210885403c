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
import { chosenIn, supportedIn } from './language_choice.js';
import { LANGUAGES, WORDS } from './words.js';

const STORED = 'kikaku.lang';

function remembered() {
  try {
    return window.localStorage.getItem(STORED);
  } catch {
    return null; // storage refused: nothing is remembered
  }
}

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

const chosen = () => chosenIn(LANGUAGES);

// A catalog's language as an element's lang names it ("pt_BR" is "pt-BR").
const langOf = (catalog) => catalog.replace('_', '-');

const collapse = (text) => text.replace(/[ \t\r\n]+/g, ' ').trim();
const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The catalog's texts with {fields}, as patterns that find the fields' values; the most
// words first, so that "{joined} か {answer}" does not take a whole message that holds one.
const fixed = (source) => source.replace(/\{[^}]+\}/g, '').length;
const templatesOf = (words) =>
  Object.entries(words)
    .filter(([source]) => /\{[^}]+\}/.test(source))
    .sort(([a], [b]) => fixed(b) - fixed(a))
    .map(([source, translation]) => {
      const names = [...source.matchAll(/\{([^}]+)\}/g)].map((match) => match[1]);
      const pattern = escaped(source).replace(/\\\{[^}]+\\\}/g, '(.+?)');
      return { pattern: new RegExp(`^${pattern}$`, 's'), names, translation };
    });

// The page's language (a catalog's name), and the language beside the Japanese, as the
// elements' lang names it; both change when the student chooses another (live bindings).
export let language;
export let second;
let words;
let templates;
function speak(chosenLanguage) {
  language = chosenLanguage;
  second = language === 'ja' ? 'en' : langOf(language);
  words = WORDS[language] ?? {};
  templates = templatesOf(words);
}
speak(chosen());

// `japanese` in the page's language: the catalog's text, a template's with its fields'
// values (themselves translated where the catalog has them), or a text of parts joined by
// " · " part by part; null where the catalog has none.
export function translate(japanese) {
  const text = collapse(japanese);
  if (Object.hasOwn(words, text)) return words[text];
  for (const { pattern, names, translation } of templates) {
    const found = text.match(pattern);
    if (!found) continue;
    return names.reduce(
      (out, name, i) => out.replaceAll(`{${name}}`, translate(found[i + 1]) ?? found[i + 1]),
      translation,
    );
  }
  const parts = text.split(' · ');
  if (parts.length < 2) return null;
  const translated = parts.map((part) => (/[^\x20-\x7e]/.test(part) ? translate(part) : part));
  return translated.includes(null) ? null : translated.join(' · ');
}

// The page's title, or a part of it (' — 一時停止', its blanks kept), in its language
// (Japanese beside English).
export const pageTitle = (japanese) =>
  second === 'en' ? japanese : (words[japanese] ?? translate(japanese) ?? japanese);

function japaneseBefore(element) {
  for (let sibling = element.previousElementSibling; sibling; ) {
    if (sibling.lang === 'ja') return sibling;
    sibling = sibling.previousElementSibling;
  }
  return null;
}

// Each element translated, with its text and lang as the page wrote them (English), so that
// another language chosen later starts again from them. (Weakly: the page drops captions and
// statuses as it goes.)
const originals = new WeakMap();

function keepOriginal(element) {
  if (!originals.has(element)) {
    originals.set(element, { text: element.textContent, lang: element.lang });
  }
}

function translateElement(element) {
  if (second === 'en') return;
  if (element.tagName === 'OPTION') {
    const [japanese, english] = element.textContent.split(' / ');
    const translated = english === undefined ? null : translate(japanese);
    const text = `${collapse(japanese)} / ${translated}`;
    // Only a change: setting the same text again would be observed again, without end.
    if (translated !== null && element.textContent !== text) {
      keepOriginal(element);
      element.textContent = text;
    }
    return;
  }
  if (element.lang !== 'en') return;
  // The caption is in the program's language already.
  if (element.closest('#caption')) {
    keepOriginal(element);
    element.lang = langOf(second);
    return;
  }
  const japanese = japaneseBefore(element);
  const translated = japanese && translate(japanese.textContent);
  if (translated === null || translated === undefined) return; // it stays English
  keepOriginal(element);
  element.textContent = translated;
  element.lang = langOf(second);
}

function translateTree(root) {
  if (!(root instanceof Element)) return;
  translateElement(root);
  for (const element of root.querySelectorAll('[lang="en"], option')) translateElement(element);
}

// Every element of the page translated before back as the page wrote it, for the language
// chosen now. The caption keeps its text: the program tells it again.
function untranslateAll() {
  for (const element of document.querySelectorAll('[lang], option')) {
    const original = originals.get(element);
    if (!original) continue;
    originals.delete(element);
    if (!element.closest('#caption') && element.textContent !== original.text) {
      element.textContent = original.text;
    }
    element.lang = original.lang;
  }
}

let heading = null; // the page's heading, as index.html has it

function showLanguage() {
  // The lesson in another language than Japanese (English too): the bar's names in it.
  if (language === 'ja') delete document.documentElement.dataset.language;
  else document.documentElement.dataset.language = language;
  heading.element.textContent = translate(heading.text) ?? heading.text;
  translateTree(document.body);
}

// Called with the language chosen once the page shows it (see useLanguage).
let changed = () => {};

// The page's language for the document, and the offer and the list in the panel.
// `onChange(language)` hears of a language chosen, once the page's texts are in it: the
// program's own texts are its to change.
export function useLanguage(onChange) {
  changed = onChange;
  const element = document.querySelector('h1');
  heading = { element, text: element.textContent };
  showLanguage();
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'childList') {
        translateTree(record.target);
        for (const node of record.addedNodes) translateTree(node);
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
  showLanguage();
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
  for (const each of LANGUAGES) {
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
  if (!offer || language !== 'ja' || remembered()) return;
  const wanted = (navigator.languages ?? [])
    .map(supported)
    .find((each) => each !== null && each !== 'ja');
  if (!wanted) return;
  const button = document.createElement('button');
  button.type = 'button';
  button.lang = langOf(wanted);
  button.textContent = WORDS[wanted]?.['この言語で見る'] ?? wanted;
  button.addEventListener('click', () => switchTo(wanted));
  offer.replaceChildren(button);
  offer.hidden = false;
}
