// Inline in index.html, before the page's modules. It starts the download of kikaku.wasm
// (and its compiling) at once, and glyphs.bin's after it, for the loader to take
// (kikakuBoot.wasm, kikakuBoot.glyphs), rather than a preload, which not every engine's
// fetch() takes up. A module that cannot be loaded (the
// connection drops, a file is missing while a new version is published) runs nothing of the
// page, so this says so over the picture, in Japanese and English, with a button that loads
// the page again. It also notes every file of the page that failed (kikakuBoot.failed), for
// the loader, which reports its style.
(() => {
  // The lesson's first frame in the languages index.html does not carry (make_posters.mjs),
  // by address: poster.js shows it until the program's own first frame comes. Written in by
  // make_site.mjs.
  const posters = {/*@KIKAKU_POSTERS@*/};
  const stored = (name) => {
    try {
      return window.localStorage.getItem(name);
    } catch {
      return null;
    }
  };
  // A language tag ("de-AT", "pt-br") as a poster's language ("de", "pt_BR"), as
  // language.js maps it (poster.js checks that the two agree), or null.
  const supported = (tag) => {
    if (typeof tag !== 'string') return null;
    const parts = tag.trim().replaceAll('_', '-').split('-');
    const base = parts[0].toLowerCase();
    const region = parts.slice(1).find((part) => part.length === 2)?.toUpperCase();
    const names = Object.keys(posters);
    if (region && names.includes(`${base}_${region}`)) return `${base}_${region}`;
    if (names.includes(base)) return base;
    return names.find((name) => name.startsWith(`${base}_`)) ?? null;
  };
  // The poster of the language the page will show, fetched at once where the lesson will
  // start at its first frame (not at a step the address names, with autoplay, or where the
  // page will offer to go on from a step it remembers) and index.html does not carry it.
  const poster = () => {
    const query = new URLSearchParams(window.location.search);
    const usual = window.location.hash.length <= 1 && !query.has('autoplay');
    if (!usual || stored('kikaku.step') !== null) return { posters };
    const language = supported(query.get('lang')) ?? supported(stored('kikaku.lang')) ?? 'ja';
    if (!posters[language]) return { posters };
    // Its deflated bytes: poster.js inflates them.
    const deflated = fetch(posters[language]).then((response) =>
      response.ok ? response.arrayBuffer() : null,
    );
    deflated.catch(() => {});
    return { posters, poster: { language, deflated } };
  };
  // The poster first: it is small, and wanted first.
  const early = poster();
  const failed = [];
  const controller = new AbortController();
  const response = fetch('./kikaku.wasm', { signal: controller.signal });
  // The loader reports a failure of its own; this one must not go unhandled meanwhile.
  response.catch(() => {});
  // Compiled as it arrives, while the page's modules load, from a copy of the download: the
  // loader instantiates it only once its own copy's bytes are this build's, and compiles
  // those itself where this fails (a host that does not serve .wasm as application/wasm).
  const compiled = response.then((wasm) =>
    wasm.ok ? WebAssembly.compileStreaming(wasm.clone()) : null,
  );
  compiled.catch(() => {});
  // glyphs.bin is needed only after the first picture: on a slow link it does not share the
  // bandwidth with kikaku.wasm, starting once that is here (compiled, or its compiling
  // failed).
  const glyphs = compiled.catch(() => {}).then(() => fetch('./glyphs.bin'));
  glyphs.catch(() => {});
  window.kikakuBoot = { failed, wasm: { response, controller, compiled }, glyphs, ...early };
  const text = (tag, lang, words) => {
    const element = document.createElement(tag);
    if (lang) element.lang = lang;
    element.textContent = words;
    return element;
  };
  const report = () => {
    const status = document.getElementById('status');
    if (!status) {
      document.addEventListener('DOMContentLoaded', report, { once: true });
      return;
    }
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.id = 'retry';
    retry.style.pointerEvents = 'auto';
    retry.append(text('span', 'ja', 'もう一度試す'), ' ', text('span', 'en', 'Try again'));
    retry.addEventListener('click', () => window.location.reload());
    const box = document.createElement('span');
    box.append(
      text('span', 'ja', 'ページのファイルを読み込めませんでした。接続が切れたか、新しい版の公開中かもしれません。もう一度試してください。'),
      document.createElement('br'),
      text('span', 'en', "The page's files could not be loaded: the connection dropped, or a new version is being published. Try again."),
      document.createElement('br'),
      retry,
    );
    status.replaceChildren(box);
    document.body.dataset.state = 'failed';
    window.kikaku ??= { state: 'failed' };
  };
  addEventListener(
    'error',
    (event) => {
      const element = event.target;
      if (!(element instanceof HTMLScriptElement || element instanceof HTMLLinkElement)) return;
      failed.push(element);
      if (element instanceof HTMLScriptElement && element.type === 'module') report();
    },
    true,
  );
})();
