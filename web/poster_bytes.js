// The poster's bytes (poster.js): where index.html carries them (the site's Japanese poster,
// the one file's every one) or where the site keeps them (fetched by boot.js for the page's
// language), inflated as each is deflated (make_posters.mjs).
import { inflateSync } from 'fflate';

// The posters at hand, by language: { inline } (base64, in index.html's #kikaku-posters: the
// site's Japanese one, the one file's every one) or { address } (the site's others, by
// boot.js).
export function postersAtHand() {
  const element = document.getElementById('kikaku-posters');
  const inline = element ? JSON.parse(element.textContent) : {};
  const addressed = window.kikakuBoot?.posters ?? {};
  const each = (found, kind) =>
    Object.fromEntries(Object.entries(found).map(([language, at]) => [language, { [kind]: at }]));
  return { ...each(addressed, 'address'), ...each(inline, 'inline') };
}

// A poster's deflated bytes inflated (synchronously, so that one at hand is drawn in the
// task that lays the page out): a Uint8Array, or null.
export function inflatePoster(deflated) {
  if (!deflated) return null;
  try {
    return inflateSync(new Uint8Array(deflated));
  } catch {
    return null;
  }
}

const fetched = (address) =>
  fetch(address).then((response) => (response.ok ? response.arrayBuffer() : null));

// The inflated poster for `wanted` (a language) from `posters`: its bytes, at once where
// they are inline, or a promise of them (null: none).
export function posterBytes(posters, wanted) {
  const found = posters[wanted];
  if (!found) return null;
  if (found.inline) {
    return inflatePoster(Uint8Array.from(atob(found.inline), (c) => c.charCodeAt(0)));
  }
  const boot = window.kikakuBoot?.poster;
  const deflated = boot?.language === wanted ? boot.deflated : fetched(found.address);
  return deflated.then(inflatePoster);
}
