// What the page says in Japanese and English: each text in a span of its language, so that
// a screen reader speaks it in that language's voice. (boot.js, inline before the page's
// modules, says what it must without them.)

// `japanese` and `english` as two spans, `between` them (a space, or a line break).
export function bilingual(japanese, english, between = ' ') {
  const [ja, en] = [
    ['ja', japanese],
    ['en', english],
  ].map(([lang, text]) => {
    const span = document.createElement('span');
    span.lang = lang;
    span.textContent = text;
    return span;
  });
  return [ja, between, en];
}
