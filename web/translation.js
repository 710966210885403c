// The page's Japanese/English pairs turned into Japanese and another language: each element
// lang="en" that follows one lang="ja" gets the catalog's text for that Japanese, and so does
// the "日本語 / English" of an option and the page's heading. Both the page's module
// (language.js, with every catalog's words) and the script inline in index.html (first.js,
// with the words its own texts need) translate the page with it, and either can turn it
// back: what each element said first is kept in one map for the whole page.

// A catalog's language as an element's lang names it ("pt_BR" is "pt-BR").
export const langOf = (catalog) => catalog.replace('_', '-');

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

// Which of a catalog's `words` the texts of a page (`text`, its words as they stand) can
// ask for: those whose own words it holds (make_site.mjs keeps them for first.js).
export function wordsFor(text, words) {
  const page = collapse(text);
  const held = (source) =>
    source
      .split(/\{[^}]+\}/)
      .map(collapse)
      .every((piece) => page.includes(piece));
  return Object.fromEntries(Object.entries(words).filter(([source]) => held(source)));
}

// Each element translated, with its text and lang as the page wrote them, so that another
// language chosen later starts again from them. (Weakly: the page drops captions and
// statuses as it goes.) One map for the page, whichever script translated the element.
const originals = (globalThis.kikakuOriginals ??= new WeakMap());

function keepOriginal(element) {
  if (!originals.has(element)) {
    originals.set(element, { text: element.textContent, lang: element.lang });
  }
}

// The text an element had as the page wrote it.
const originalText = (element) => originals.get(element)?.text ?? element.textContent;

function japaneseBefore(element) {
  for (let sibling = element.previousElementSibling; sibling; ) {
    if (sibling.lang === 'ja') return sibling;
    sibling = sibling.previousElementSibling;
  }
  return null;
}

export class Translation {
  // `language`: a catalog's name; `words`: its texts by their Japanese.
  constructor(language, words) {
    this.language = language;
    // The language beside the Japanese, as the elements' lang names it.
    this.second = language === 'ja' ? 'en' : langOf(language);
    this.words = words ?? {};
    this.templates = templatesOf(this.words);
  }

  // `japanese` in the language: the catalog's text, a template's with its fields' values
  // (themselves translated where the catalog has them), or a text of parts joined by " · "
  // part by part; null where the catalog has none.
  translate(japanese) {
    const text = collapse(japanese);
    if (Object.hasOwn(this.words, text)) return this.words[text];
    for (const { pattern, names, translation } of this.templates) {
      const found = text.match(pattern);
      if (!found) continue;
      return names.reduce(
        (out, name, i) =>
          out.replaceAll(`{${name}}`, this.translate(found[i + 1]) ?? found[i + 1]),
        translation,
      );
    }
    const parts = text.split(' · ');
    if (parts.length < 2) return null;
    const translated = parts.map((part) =>
      /[^\x20-\x7e]/.test(part) ? this.translate(part) : part,
    );
    return translated.includes(null) ? null : translated.join(' · ');
  }

  // The page's title, or a part of it (' — 一時停止', its blanks kept), in the language
  // (Japanese beside English).
  pageTitle(japanese) {
    if (this.second === 'en') return japanese;
    return this.words[japanese] ?? this.translate(japanese) ?? japanese;
  }

  translateElement(element) {
    if (this.second === 'en') return;
    if (element.tagName === 'OPTION') {
      const [japanese, english] = element.textContent.split(' / ');
      const translated = english === undefined ? null : this.translate(japanese);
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
      element.lang = langOf(this.second);
      return;
    }
    const japanese = japaneseBefore(element);
    const translated = japanese && this.translate(japanese.textContent);
    if (translated === null || translated === undefined) return; // it stays English
    keepOriginal(element);
    element.textContent = translated;
    element.lang = this.second;
  }

  translateTree(root) {
    if (!(root instanceof Element)) return;
    this.translateElement(root);
    for (const element of root.querySelectorAll('[lang="en"], option')) {
      this.translateElement(element);
    }
  }

  // The whole page in the language: the document's mark of it (another language than
  // Japanese, English too: the bar's names in it), the heading, every pair.
  showPage() {
    if (this.language === 'ja') delete document.documentElement.dataset.language;
    else document.documentElement.dataset.language = this.language;
    const heading = document.querySelector('h1');
    if (heading) {
      const text = originalText(heading);
      const shown = this.translate(text) ?? text;
      if (heading.textContent !== shown) {
        keepOriginal(heading);
        heading.textContent = shown;
      }
    }
    this.translateTree(document.body);
  }
}

// Every element of the page translated before back as the page wrote it, for the language
// chosen now. The caption keeps its text: the program tells it again.
export function untranslateAll() {
  for (const element of document.querySelectorAll('[lang], option, h1')) {
    const original = originals.get(element);
    if (!original) continue;
    originals.delete(element);
    if (!element.closest('#caption') && element.textContent !== original.text) {
      element.textContent = original.text;
    }
    element.lang = original.lang;
  }
}
