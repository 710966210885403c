// Makes words.js, the page's own texts in every language, from the catalogs: for each
// language of po/LINGUAS, Japanese first, the translations of the messages that the page
// shows itself (those the catalogs find in web/ and in the answers of
// app/kikaku_web_main.cpp), keyed by their Japanese.
//   node web/make_words.mjs PO_DIR OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const PAGE = /(^|\s)(web\/|app\/kikaku_web_main\.cpp)/;

// A PO string's value: its quoted lines joined, escapes undone.
const unquote = (lines) =>
  lines
    .map((line) => JSON.parse(line.replace(/\\(?!["\\n t])/g, '\\\\')))
    .join('');

// The page's messages of one catalog: { japanese: translation }.
export function pageWords(text) {
  const words = {};
  for (const entry of text.split(/\n\s*\n/)) {
    const lines = entry.split('\n');
    const where = lines.filter((line) => line.startsWith('#:')).join(' ');
    if (!PAGE.test(where) || lines.some((line) => line.startsWith('#~'))) continue;
    const field = (name) => {
      const start = lines.findIndex((line) => line.startsWith(`${name} `));
      if (start < 0) return null;
      const quoted = [lines[start].slice(name.length + 1)];
      for (let i = start + 1; i < lines.length && lines[i].startsWith('"'); i += 1) {
        quoted.push(lines[i]);
      }
      return unquote(quoted);
    };
    const source = field('msgid');
    const translation = field('msgstr');
    if (source && translation) words[source] = translation;
  }
  return words;
}

function main([poDir, output]) {
if (!poDir || !output) {
  console.error('usage: node web/make_words.mjs PO_DIR OUTPUT');
  process.exit(2);
  }
const listed = readFileSync(join(poDir, 'LINGUAS'), 'utf8').split(/\s+/).filter(Boolean);
const languages = ['ja', ...listed.filter((language) => language !== 'ja')];
const words = Object.fromEntries(
  languages.map((language) => [
    language,
    pageWords(readFileSync(join(poDir, `${language}.po`), 'utf8')),
  ]),
);
writeFileSync(
  output,
  `// Made by web/make_words.mjs from po/: the page's texts in every language.\n` +
    `export const LANGUAGES = ${JSON.stringify(languages)};\n` +
    `export const WORDS = ${JSON.stringify(words)};\n`,
);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) main(process.argv.slice(2));
