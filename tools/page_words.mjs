// Writes the web page's own texts as a catalog template (PO syntax) to standard output, for
// tools/make_pot.sh: the Japanese of every Japanese/English pair in index.html (the texts of
// its lang="ja" elements, its title, the Japanese part of a "日本語 / English" option) and
// every string of the page's scripts that holds Japanese, a template's ${…} as {…}, which
// web/language.js fills in with what the page put there.
//   node tools/page_words.mjs
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const SCRIPTS = ['boot.js', 'loader.js', 'page.js', 'controls.js', 'steps.js', 'language.js'];
const JAPANESE = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/;

// Line breaks and indents of the source are one space; full-width blanks are kept.
const collapse = (text) => text.replace(/[ \t\r\n]+/g, ' ').trim();

function fromHtml(html) {
  const found = [];
  const element = /<(span|p|label)\b[^>]*\blang="ja"[^>]*>([\s\S]*?)<\/\1>/g;
  for (const [, , inner] of html.matchAll(element)) found.push(collapse(inner.replace(/<[^>]*>/g, '')));
  for (const [, inner] of html.matchAll(/<(?:title|h1)>([^<]*)</g)) found.push(collapse(inner));
  for (const [, inner] of html.matchAll(/<option[^>]*>([^<]*) \/ [^<]*<\/option>/g)) {
    found.push(collapse(inner));
  }
  return found;
}

// The string literals of a script, comments skipped; a template's ${…} becomes {…}.
function literals(source) {
  const found = [];
  let i = 0;
  const quoted = (quote) => {
    let text = '';
    for (i += 1; i < source.length && source[i] !== quote; i += 1) {
      if (source[i] === '\\') {
        i += 1;
        text += source[i] === 'n' ? '\n' : source[i];
      } else if (quote === '`' && source.startsWith('${', i)) {
        let depth = 1;
        let j = i + 2;
        for (; depth > 0 && j < source.length; j += 1) {
          if (source[j] === '{') depth += 1;
          if (source[j] === '}') depth -= 1;
        }
        text += `{${source.slice(i + 2, j - 1).trim()}}`;
        i = j - 1;
      } else {
        text += source[i];
      }
    }
    i += 1;
    return text;
  };
  while (i < source.length) {
    if (source.startsWith('//', i)) {
      i = source.indexOf('\n', i);
      if (i < 0) break;
    } else if (source.startsWith('/*', i)) {
      i = source.indexOf('*/', i) + 2;
      if (i < 2) break;
    } else if ("'\"`".includes(source[i])) {
      found.push(quoted(source[i]));
    } else {
      i += 1;
    }
  }
  return found;
}

const escape = (text) =>
  text.replaceAll('\\', '\\\\').replaceAll('"', '\\"').replaceAll('\n', '\\n');

const where = new Map(); // text → its files, in the order found
const add = (file, texts) => {
  for (const text of texts) {
    if (!JAPANESE.test(text)) continue;
    if (!where.has(text)) where.set(text, new Set());
    where.get(text).add(file);
  }
};
add('web/index.html', fromHtml(readFileSync(join(ROOT, 'web/index.html'), 'utf8')));
for (const script of SCRIPTS) {
  add(`web/${script}`, literals(readFileSync(join(ROOT, 'web', script), 'utf8')));
}

const out = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ''];
for (const [text, files] of where) {
  out.push(`#: ${[...files].join(' ')}`, `msgid "${escape(text)}"`, 'msgstr ""', '');
}
process.stdout.write(out.join('\n'));
