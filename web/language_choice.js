// Which of the page's languages it shows, before anything else of it is loaded: the one its
// address names (?lang=de, pt-BR), else the one the student chose before (remembered in
// localStorage), else Japanese. language.js and the poster (first.js) choose by it alike.

// The language the student chose before, as remembered, or null.
export function remembered() {
  try {
    return window.localStorage.getItem('kikaku.lang');
  } catch {
    return null; // storage refused: nothing is remembered
  }
}

// A language tag as the browser or an LMS writes it ("de-AT", "pt-br", "zh_Hans_CN") as one
// of `languages` (the catalogs' names: "de", "pt_BR", "zh_CN"), or null.
export function supportedIn(languages, tag) {
  if (typeof tag !== 'string') return null;
  const parts = tag.trim().replaceAll('_', '-').split('-');
  const base = parts[0].toLowerCase();
  const region = parts.slice(1).find((part) => part.length === 2)?.toUpperCase();
  const exact = `${base}_${region}`;
  if (region && languages.includes(exact)) return exact;
  if (languages.includes(base)) return base;
  return languages.find((language) => language.startsWith(`${base}_`)) ?? null;
}

// The language the page opens in, one of `languages`.
export function chosenIn(languages) {
  const asked = new URLSearchParams(window.location.search).get('lang');
  return supportedIn(languages, asked) ?? supportedIn(languages, remembered()) ?? 'ja';
}
