// The offer of the browser's language: where the page shows Japanese and the student chose
// none, the browser's first supported language other than Japanese, offered in one button,
// in that language; the page never switches by itself. The script inline in index.html
// (first.js) shows it with the page's first picture, and the page's module (language.js)
// takes the same button over, so that it does not change when the module runs.
import { langOf } from './translation.js';

// The language to offer where the page shows `shown` and the student chose `chosenBefore`
// (null: none): the browser's first that `supported(tag)` maps to one of the page's, or null.
export function offeredLanguage(shown, chosenBefore, supported) {
  if (shown !== 'ja' || chosenBefore) return null;
  return (
    (navigator.languages ?? []).map(supported).find((each) => each !== null && each !== 'ja') ??
    null
  );
}

// The offer's button for `wanted`, saying `words` (its "この言語で見る"), in `offer`: the one
// there already, or a new one.
export function offerButton(offer, wanted, words) {
  const lang = langOf(wanted);
  const shown = offer.querySelector('button');
  if (shown && shown.lang === lang && shown.textContent === words) return shown;
  const button = document.createElement('button');
  button.type = 'button';
  button.lang = lang;
  button.textContent = words;
  offer.replaceChildren(button);
  offer.hidden = false;
  return button;
}
