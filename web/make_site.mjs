// Makes the built page, the folder any static host serves, from the page's files under
// their plain names (kikaku-web's kikaku.js and kikaku.wasm, and web/'s own files):
//   - every file but index.html gets an address that changes with its content,
//     NAME.HASH.EXT (the first 12 hex digits of its SHA-256), and every reference to it is
//     rewritten, files that name others after those they name: a cache that keeps a file
//     for a year can never pair it with another build's, and index.html, which keeps its
//     address, names exactly one build;
//   - page.css goes inline into index.html (allowed by its SHA-256 in the page's CSP), so
//     that nothing but index.html comes before the page's first paint; it ends with a rule
//     the loader looks for;
//   - index.html's language list gets its options, each language named in itself, and the
//     catalogs' words that index.html's own texts need (#kikaku-words), so that first.js can
//     show the page in its language before the page's module runs;
//   - page.js and the modules it imports become one module (esbuild), the site's only one:
//     the browser fetches it at once rather than one import after another;
//   - loader.js learns the size and SHA-256 of kikaku.wasm and of glyphs.bin, and the
//     SHA-256 of kikaku.js;
//   - index.html gets boot.js inline, allowed by its SHA-256 in the page's CSP, before the
//     page's modules: it starts the download of kikaku.wasm and of the poster of the
//     page's language (told the posters' addresses here), and reports a module that cannot
//     be loaded;
//   - index.html gets first.js and what it imports as one inline script at the end of its
//     body, allowed by its SHA-256 too: it shows the page in its language, lays it out and
//     draws the poster, before the page's module runs;
//   - the service worker (sw.js.in) lists every file with its SHA-256, in a cache named by
//     a hash of them all and of the worker's template;
//   - beside each file a .gz copy (level 9) and a .br copy (quality 11), where smaller.
//
//   node web/make_site.mjs PLAIN_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// The bundler, one of web/'s npm packages (`npm ci` in web/).
const esbuild = await import('esbuild').catch(() => null);

// How every bundle of the page's modules is made (here and for the one file): minified for
// today's three engines, in memory, its text UTF-8 as written.
export const BUNDLE_OPTIONS = {
  bundle: true,
  // The page's own packages (fflate), wherever the modules are bundled from.
  nodePaths: [join(dirname(fileURLToPath(import.meta.url)), 'node_modules')],
  target: 'es2022',
  minify: true,
  charset: 'utf8',
  legalComments: 'none',
  write: false,
  logLevel: 'silent',
};

import { wordsFor } from './translation.js';

const WEB_DIR = dirname(fileURLToPath(import.meta.url));
const TEXT = new Set(['.html', '.js', '.css', '.webmanifest']);
const KEPT = new Set(['index.html']);
const WORKER = 'sw.js';
const ENTRY = 'page.js';
const HASH_DIGITS = 12;
// The last rule of the page's style: the loader finds the style whole by it.
const WHOLE_STYLE = ':root { --kikaku-style: whole; }';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// NAME.HASH.EXT: the address of `name` with the content `bytes`.
function hashedName(name, bytes) {
  const ext = extname(name);
  return `${name.slice(0, -ext.length)}.${sha256(bytes).slice(0, HASH_DIGITS)}${ext}`;
}

// The site's file for `name` (plain, "page.css"): its address in a site this made.
export function siteName(site, name) {
  const ext = extname(name);
  const stem = name.slice(0, -ext.length).replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const pattern = new RegExp(`^${stem}\\.[0-9a-f]{${HASH_DIGITS}}\\${ext}$`);
  const found = readdirSync(site).filter((file) => pattern.test(file));
  if (found.length !== 1) throw new Error(`${site} holds ${found.length} files for ${name}`);
  return found[0];
}

// How a file names another: an attribute or a JSON string ("page.css"), a module's
// specifier or the loader's address ('./controls.js').
const references = (name) => [`"${name}"`, `'./${name}'`, `"./${name}"`];

const names = (text, name) => references(name).some((form) => text.includes(form));

function rename(text, from, to) {
  const forms = references(to);
  return references(from).reduce((result, form, i) => result.replaceAll(form, forms[i]), text);
}

// What the build tells the loader of the program it loads.
function configureLoader(text, done) {
  const wasm = done.get('kikaku.wasm');
  const program = done.get('kikaku.js');
  const glyphs = done.get('glyphs.bin');
  if (!wasm || !program || !glyphs) {
    throw new Error('loader.js: no kikaku.wasm, kikaku.js or glyphs.bin to describe');
  }
  return text
    .replaceAll('@KIKAKU_GLYPHS_BYTES@', String(glyphs.bytes.length))
    .replaceAll('@KIKAKU_GLYPHS_SHA256@', sha256(glyphs.bytes))
    .replaceAll('@KIKAKU_WASM_BYTES@', String(wasm.bytes.length))
    .replaceAll('@KIKAKU_WASM_SHA256@', sha256(wasm.bytes))
    .replaceAll('@KIKAKU_PROGRAM_SHA256@', sha256(program.bytes));
}

// The posters among the page's files (make_posters.mjs): language -> './poster-LANG.bin',
// or null for the one index.html carries (INLINE_POSTER).
const POSTER = /^poster-([A-Za-z_]+)\.bin$/;
const INLINE_POSTER = 'ja';
function posterAddresses(files) {
  const found = files.map((name) => name.match(POSTER)).filter(Boolean);
  return Object.fromEntries(
    found.map(([name, language]) => [language, language === INLINE_POSTER ? null : `./${name}`]),
  );
}

// The poster of the page's default language inline in `html` (base64, #kikaku-posters),
// before the end of its body: drawn in the task that lays the page out, with no request.
function withPoster(html, bytes) {
  const json = JSON.stringify({ [INLINE_POSTER]: bytes.toString('base64') });
  const block = `<script type="application/json" id="kikaku-posters">${json}</script>`;
  return html.replace(/<\/body>/, () => `${block}\n</body>`);
}

// boot.js inline before the page's modules, without its comment lines, told the posters'
// addresses (as the plain files' names, which are then renamed as every reference is).
function withBoot(html, posters) {
  const boot = readFileSync(join(WEB_DIR, 'boot.js'), 'utf8')
    .split('\n')
    .filter((line) => !/^\s*\/\//.test(line))
    .join('\n')
    .replace('{/*@KIKAKU_POSTERS@*/}', () => JSON.stringify(posters))
    .trim();
  if (/<\/script|<!--/i.test(boot)) throw new Error('boot.js cannot be inlined');
  // Before the style and the page's module, so that its downloads start first.
  const style = /<style id="kikaku-style">/;
  if (!style.test(html)) throw new Error('index.html: no style');
  return html.replace(style, (found) => `<script id="kikaku-boot">${boot}</script>\n${found}`);
}

// first.js and the modules it imports as one plain script (esbuild), inline at the end of
// the body: it shows the poster once the style and the markup are here.
function withFirst(html, plain) {
  if (!esbuild) throw new Error("no esbuild to bundle first.js: run 'npm ci' in web/");
  const result = esbuild.buildSync({
    ...BUNDLE_OPTIONS,
    entryPoints: [join(plain, 'first.js')],
    format: 'iife',
    metafile: true,
  });
  const first = result.outputFiles[0].text.trim();
  const inputs = Object.keys(result.metafile.inputs).map((input) => basename(input));
  if (/<\/script|<!--/i.test(first)) throw new Error('first.js cannot be inlined');
  if (!/<\/body>/.test(html)) throw new Error('index.html: no end of the body');
  // The page's module after it: its download and compiling start once the poster is drawn
  // (the module waits for it to be on the screen anyway), not while the page is laid out.
  const module = '<script type="module" src="page.js"></script>';
  if (!html.includes(`${module}\n`)) throw new Error("index.html: no page's module");
  const scripts = `<script id="kikaku-first">${first}</script>\n${module}\n`;
  const inlined = html.replace(`${module}\n`, '').replace(/<\/body>/, () => `${scripts}</body>`);
  return { html: inlined, modules: inputs.filter((name) => name.endsWith('.js')) };
}

const inlineHash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

// The page's CSP allows its inline scripts (boot.js, first.js) and its style, by their
// SHA-256, as the files are named.
function allowInline(html) {
  const allowed = ['kikaku-boot', 'kikaku-first'].map((id) =>
    inlineHash(html.match(new RegExp(`<script id="${id}">([^]*?)</script>`))[1]),
  );
  const scripts = /(http-equiv="Content-Security-Policy"\s+content="[^"]*script-src )/;
  const styles = /(http-equiv="Content-Security-Policy"\s+content="[^"]*style-src )'self'/;
  if (!scripts.test(html)) throw new Error('index.html: no script-src in its CSP');
  if (!styles.test(html)) throw new Error("index.html: no style-src 'self' in its CSP");
  const style = inlineHash(html.match(/<style id="kikaku-style">([^]*?)<\/style>/)[1]);
  return html
    .replace(scripts, (found) => `${found}${allowed.join(' ')} `)
    .replace(styles, (found, before) => `${before}${style}`);
}

// The page's style inline in `html`, in place of its link.
function withStyle(html, css) {
  if (/<\/style/i.test(css)) throw new Error('page.css cannot be inlined');
  const link = /<link rel="stylesheet" href="page.css">/;
  if (!link.test(html)) throw new Error('index.html: no link to page.css');
  return html.replace(link, () => `<style id="kikaku-style">${css}</style>`);
}

// The catalogs (words.js, made by make_words.mjs): { LANGUAGES, WORDS }.
function catalogs(plain) {
  const text = readFileSync(join(plain, 'words.js'), 'utf8');
  const value = (name) => {
    const found = text.match(new RegExp(`^export const ${name} = (.*);$`, 'm'));
    if (!found) throw new Error(`words.js: no ${name}`);
    return JSON.parse(found[1]);
  };
  return { LANGUAGES: value('LANGUAGES'), WORDS: value('WORDS') };
}

const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// The language list's options in `html`, each language named in itself (as language.js
// names them), Japanese chosen; and, for first.js, the words of each catalog that the page's
// texts need and each language's "この言語で見る" (the offer's button), as JSON.
function withLanguages(html, { LANGUAGES, WORDS }) {
  const list = /(<select id="languages"[^>]*>)(<\/select>)/;
  if (!list.test(html)) throw new Error('index.html: no empty language list');
  const options = LANGUAGES.map((language) => {
    const name = escapeHtml(WORDS[language]?.['日本語'] ?? '日本語');
    const selected = language === 'ja' ? ' selected' : '';
    const lang = language.replace('_', '-');
    return `<option value="${language}" lang="${lang}"${selected}>${name}</option>`;
  });
  const listed = html.replace(list, (found, open, close) => `${open}${options.join('')}${close}`);
  const text = listed.replace(/<(script|style)[^>]*>[^]*?<\/\1>/g, ' ').replace(/<[^>]*>/g, ' ');
  const shown = text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  const words = Object.fromEntries(
    // Japanese shows its English as index.html has it: it needs no words.
    LANGUAGES.map((language) => [
      language,
      language === 'ja' ? {} : wordsFor(shown, WORDS[language] ?? {}),
    ]),
  );
  const offers = Object.fromEntries(
    LANGUAGES.map((language) => [language, WORDS[language]?.['この言語で見る'] ?? language]),
  );
  const json = JSON.stringify({ words, offers }).replace(/</g, '\\u003c');
  if (!/<\/body>/.test(listed)) throw new Error('index.html: no end of the body');
  return listed.replace(
    /<\/body>/,
    () => `<script type="application/json" id="kikaku-words">${json}</script>\n</body>`,
  );
}

// page.js as made (`text`) with the modules it imports, as made (in `done`), as one module;
// the modules bundled leave `done`. They are bundled as the site has them, their references
// already the site's names, so that a file's plain name in what the page says
// ('kikaku.wasm') stays as it is.
function bundlePage(text, done) {
  if (!esbuild) throw new Error("no esbuild to bundle page.js: run 'npm ci' in web/");
  const folder = mkdtempSync(join(tmpdir(), 'kikaku-site-'));
  try {
    const modules = new Map();
    for (const [plain, { name, bytes }] of done) {
      if (extname(name) !== '.js') continue;
      writeFileSync(join(folder, name), bytes);
      modules.set(name, plain);
    }
    const result = esbuild.buildSync({
      ...BUNDLE_OPTIONS,
      stdin: { contents: text, resolveDir: folder, loader: 'js', sourcefile: ENTRY },
      format: 'esm',
      metafile: true,
    });
    for (const input of Object.keys(result.metafile.inputs)) {
      const plain = modules.get(basename(input));
      if (plain) done.delete(plain);
    }
    return result.outputFiles[0].text;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The files of `plain` as the site has them: Map of plain name -> { name, bytes }, made
// in an order where each file comes after every file it names.
function hashFiles(plain) {
  const left = new Map();
  for (const name of readdirSync(plain)) {
    const bytes = readFileSync(join(plain, name));
    left.set(name, TEXT.has(extname(name)) ? bytes.toString('utf8') : bytes);
  }
  const styled = withStyle(left.get('index.html'), `${left.get('page.css')}\n${WHOLE_STYLE}\n`);
  left.delete('page.css');
  const posters = posterAddresses([...left.keys()]);
  const languages = withLanguages(styled, catalogs(plain));
  const html = withBoot(withPoster(languages, left.get(`poster-${INLINE_POSTER}.bin`)), posters);
  left.delete(`poster-${INLINE_POSTER}.bin`);
  const first = withFirst(html, plain);
  left.set('index.html', first.html);
  left.delete('first.js');
  const done = new Map();
  while (left.size > 0) {
    const ready = [...left].filter(
      ([name, content]) =>
        typeof content !== 'string' ||
        ![...left.keys()].some((other) => other !== name && names(content, other)),
    );
    if (ready.length === 0) throw new Error(`these files name each other: ${[...left.keys()]}`);
    for (const [name, content] of ready) {
      let made = content;
      if (typeof made === 'string') {
        for (const [other, { name: to }] of done) made = rename(made, other, to);
        if (name === 'loader.js') made = configureLoader(made, done);
        if (name === ENTRY) made = bundlePage(made, done);
        if (name === 'index.html') made = allowInline(made);
      }
      const bytes = Buffer.from(made);
      done.set(name, { name: KEPT.has(name) ? name : hashedName(name, bytes), bytes });
      left.delete(name);
    }
  }
  // The modules only first.js imports are inline in index.html alone.
  for (const name of first.modules) done.delete(name);
  return done;
}

// The service worker for `files` (the site's names and bytes).
function worker(files) {
  const template = readFileSync(join(WEB_DIR, 'sw.js.in'), 'utf8');
  const listed = files.map(({ name, bytes }) => [name, sha256(bytes)]);
  const whole = sha256(listed.map((pair) => pair.join(' ')).join('\n') + '\n' + sha256(template));
  return template
    .replace('@KIKAKU_SITE_HASH@', whole.slice(0, 16))
    .replace('@KIKAKU_SITE_FILES@', listed.map(([n, h]) => `['${n}', '${h}']`).join(',\n  '));
}

// The compressed copies of `bytes` that are smaller.
function compressed(bytes) {
  const copies = [
    ['.gz', gzipSync(bytes, { level: 9 })],
    [
      '.br',
      brotliCompressSync(bytes, {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: 11,
          [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      }),
    ],
  ];
  return copies.filter(([, copy]) => copy.length < bytes.length);
}

// Writes the site made from `plain` into `site`, which is emptied first.
export function makeSite(plain, site) {
  const files = [...hashFiles(plain).values()].sort((a, b) => a.name.localeCompare(b.name));
  files.push({ name: WORKER, bytes: Buffer.from(worker(files)) });
  rmSync(site, { recursive: true, force: true });
  mkdirSync(site, { recursive: true });
  for (const { name, bytes } of files) {
    writeFileSync(join(site, name), bytes);
    for (const [suffix, copy] of compressed(bytes)) writeFileSync(join(site, name + suffix), copy);
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [plain, site] = process.argv.slice(2);
  try {
    if (!plain || !site) throw new Error('usage: make_site.mjs PLAIN_DIR SITE_DIR');
    makeSite(resolve(plain), resolve(site));
  } catch (error) {
    console.error(`make_site: ${error.message}`);
    process.exit(1);
  }
}
