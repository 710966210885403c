// Makes the lesson's channels from the built site (build/web/site), beside the Debian package:
//   kikaku-VERSION.html        the whole page in one file, to open from disk: the page's
//                              modules bundled (esbuild) into one inline module, its style
//                              (inline in the site's index.html already),
//                              its icon as a data: address, kikaku.js as an inline function
//                              and kikaku.wasm gzipped, as base64, and glyphs.bin as base64
//                              (the loader takes them from there), and the lesson's first
//                              frame in every language, for the poster (poster.js),
//                              with a CSP that lets only these scripts and this style run;
//   kikaku-web-VERSION.zip     the site as it is, for any static host (with its .gz and .br
//                              copies);
//   kikaku-scorm-VERSION.zip   a SCORM 1.2 content package: imsmanifest.xml and, as its one
//                              SCO, the one-file page that reports to the LMS (sco.js).
//
//   node web/make_channels.mjs [SITE_DIR [OUTPUT_DIR]]
// VERSION is the project's, from CMakeLists.txt.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { build } from 'esbuild';

import { BUNDLE_OPTIONS, siteName } from './make_site.mjs';

const WEB_DIR = dirname(fileURLToPath(import.meta.url));
const SOURCE_DIR = resolve(WEB_DIR, '..');
const TITLE = '規格の紙';

export function projectVersion() {
  const lists = readFileSync(join(SOURCE_DIR, 'CMakeLists.txt'), 'utf8');
  const found = lists.match(/project\(\s*kikaku\s+VERSION\s+([0-9][0-9.]*)/);
  if (!found) throw new Error('CMakeLists.txt names no project version');
  return found[1];
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// `pattern` once in `html`, replaced by `by`: a page whose tags moved fails loudly here.
function replaceOnce(html, pattern, by, what) {
  const found = html.match(pattern);
  if (!found) throw new Error(`index.html: no ${what}`);
  return html.replace(pattern, () => by);
}

// Text that ends an inline script early in an HTML parser, or sends it into the script
// data's escaped states.
function checkInline(text, what) {
  if (/<\/script|<!--/i.test(text))
    throw new Error(`${what} cannot be inlined: it holds </script or <!--`);
  return text;
}

// The site's posters (make_posters.mjs), deflated already, as base64 by language: the one
// file shows the one of its language before its program is loaded (poster.js).
const POSTER = /^poster-([A-Za-z_]+)\.[0-9a-f]{12}\.bin$/;
function inlinePosters(site) {
  const found = readdirSync(site).map((name) => [name, name.match(POSTER)]).filter(([, m]) => m);
  return Object.fromEntries(
    found.map(([name, [, language]]) => [
      language,
      readFileSync(join(site, name)).toString('base64'),
    ]),
  );
}

// The page's modules as one: with `sco`, the SCORM adapter runs before the page.
async function bundle(site, sco) {
  const page = join(site, siteName(site, 'page.js'));
  const imports = [sco && join(WEB_DIR, 'sco.js'), page].filter(Boolean);
  const result = await build({
    stdin: {
      contents: imports.map((path) => `import ${JSON.stringify(path)};`).join('\n'),
      resolveDir: site,
      loader: 'js',
    },
    ...BUNDLE_OPTIONS,
    format: 'esm',
  });
  return checkInline(result.outputFiles[0].text.trim(), 'the page');
}

// The one-file page from the site in `site`; `sco` makes it the SCORM package's SCO.
export async function oneFile(site, { sco = false } = {}) {
  // The site's files are named by their content (make_site.mjs): page.js is page.HASH.js.
  const named = (name) => siteName(site, name);
  const read = (name) => readFileSync(join(site, named(name)));
  const quoted = (name) => named(name).replaceAll('.', '\\.');
  let html = readFileSync(join(site, 'index.html'), 'utf8');
  // The site's style is inline (make_site.mjs); a site built before had it in page.css.
  const inlineStyle = html.match(/<style id="kikaku-style">([^]*?)<\/style>/);
  const style = inlineStyle?.[1] ?? checkInline(read('page.css').toString('utf8'), 'page.css');
  const page = await bundle(site, sco);
  // kikaku.js's own `var Module` takes the parameter: the page's Module object.
  const program = `window.kikakuProgram = function (Module) {\n${checkInline(
    read('kikaku.js').toString('utf8'),
    'kikaku.js',
  )}\n};`;
  // Compressed, the one file is half the size, and the browser reads it sooner than it
  // would decode the plain base64 (the loader decompresses it with DecompressionStream).
  const wasm = gzipSync(read('kikaku.wasm'), { level: 9 }).toString('base64');
  // glyphs.bin is deflated already.
  const glyphs = read('glyphs.bin').toString('base64');
  const icon = `data:image/png;base64,${read('kikaku.png').toString('base64')}`;
  // first.js shows the poster as soon as the markup is here; in an LMS, which alone decides
  // where the lesson starts (sco.js, which runs later), it shows none.
  // (A site built before the poster has none.)
  const first = html.match(/<script id="kikaku-first">([^]*?)<\/script>\n?/);
  // The site carries its Japanese poster alone (make_site.mjs): the one file carries all, and
  // the SCO none, nor the words first.js would show the page in.
  const block = (id) => new RegExp(`<script type="application/json" id="${id}">([^]*?)</script>\n?`);
  const carried = html.match(block('kikaku-posters'));
  const all = { ...JSON.parse(carried?.[1] ?? '{}'), ...inlinePosters(site) };
  const posters = JSON.stringify(all);
  html = html.replace(block('kikaku-posters'), '');
  if (sco) html = html.replace(block('kikaku-words'), '');
  if (first) {
    const inline = `<script type="application/json" id="kikaku-posters">${posters}</script>\n`;
    html = html.replace(first[0], () => (sco ? '' : `${inline}${first[0]}`));
  }
  const firstHash = first && !sco ? ` ${hash(first[1])}` : '';
  const policy = [
    "default-src 'none'",
    `script-src ${hash(page)} ${hash(program)}${firstHash} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    'img-src data:',
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
  html = replaceOnce(
    html,
    /<meta http-equiv="Content-Security-Policy"\s+content="[^"]*">/,
    `<meta http-equiv="Content-Security-Policy" content="${policy}">`,
    'CSP meta tag',
  );
  // boot.js fetches kikaku.wasm and reports the page's other files; the one file has none.
  html = replaceOnce(html, /<script id="kikaku-boot">[^]*?<\/script>\n?/, '', 'boot script');
  html = replaceOnce(
    html,
    new RegExp(`<link rel="icon" href="${quoted('kikaku.png')}">`),
    `<link rel="icon" href="${icon}">`,
    'icon',
  );
  // A manifest would name other files; the one file has none.
  html = replaceOnce(html, /<link rel="manifest"[^>]*>\n?/, '', 'manifest link');
  if (!inlineStyle) {
    html = replaceOnce(
      html,
      new RegExp(`<link rel="stylesheet" href="${quoted('page.css')}">`),
      `<style>${style}</style>`,
      'style',
    );
  }
  html = replaceOnce(
    html,
    new RegExp(`<script type="module" src="${quoted('page.js')}"></script>`),
    `<script type="module">${page}</script>`,
    'page script',
  );
  html = replaceOnce(
    html,
    /<\/body>/,
    `<script type="application/octet-stream" id="kikaku-wasm" data-encoding="gzip">${wasm}</script>\n` +
      `<script type="application/octet-stream" id="kikaku-glyphs">${glyphs}</script>\n` +
      `<script>${program}</script>\n</body>`,
    'end of the body',
  );
  return html;
}

// `files` (paths under `dir`) into the zip `out`, without the files' owners or times of access.
function zip(dir, out, files = ['.']) {
  rmSync(out, { force: true });
  execFileSync('zip', ['-q', '-X', '-r', '-D', out, ...files], { cwd: dir, stdio: 'inherit' });
}

const xmlEscape = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// The schemas of a SCORM 1.2 manifest, each namespace with its schema's file: IMS content
// packaging 1.1.2, IMS metadata 1.2.1 and ADL's extensions to content packaging.
const SCHEMAS = [
  'http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd',
  'http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd',
  'http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd',
].join(' ');

// The SCORM 1.2 manifest of a package whose one SCO is `launch`, made of `files`.
export function scormManifest(version, launch, files) {
  const listed = files.map((file) => `        <file href="${xmlEscape(file)}"/>`).join('\n');
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="kikaku-${xmlEscape(version)}" version="${xmlEscape(version)}"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="${SCHEMAS}">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="kikaku-course">
    <organization identifier="kikaku-course">
      <title>${TITLE}</title>
      <item identifier="kikaku-lesson" identifierref="kikaku-sco" isvisible="true">
        <title>${TITLE} — A3, A4, A5, A6</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="kikaku-sco" type="webcontent" adlcp:scormtype="sco" href="${xmlEscape(launch)}">
${listed}
    </resource>
  </resources>
</manifest>
`;
}

// The three channels into `out`; resolves to their paths { html, web, scorm }.
export async function makeChannels({ site, out, version = projectVersion() }) {
  mkdirSync(out, { recursive: true });
  const html = join(out, `kikaku-${version}.html`);
  const web = join(out, `kikaku-web-${version}.zip`);
  const scorm = join(out, `kikaku-scorm-${version}.zip`);
  writeFileSync(html, await oneFile(site));
  if (!readdirSync(site).includes('index.html')) throw new Error(`${site} holds no built page`);
  zip(site, web);
  const sco = mkdtempSync(join(tmpdir(), 'kikaku-sco-'));
  try {
    writeFileSync(join(sco, 'index.html'), await oneFile(site, { sco: true }));
    writeFileSync(
      join(sco, 'imsmanifest.xml'),
      scormManifest(version, 'index.html', ['index.html']),
    );
    zip(sco, scorm, ['imsmanifest.xml', 'index.html']);
  } finally {
    rmSync(sco, { recursive: true, force: true });
  }
  return { html, web, scorm };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site = join(SOURCE_DIR, 'build/web/site'), out = join(SOURCE_DIR, 'build/package')] =
    process.argv.slice(2);
  try {
    const made = await makeChannels({ site: resolve(site), out: resolve(out) });
    for (const path of Object.values(made)) console.log(relative(process.cwd(), path));
  } catch (error) {
    console.error(`make_channels: ${error.message}`);
    process.exit(1);
  }
}
