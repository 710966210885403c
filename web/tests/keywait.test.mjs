// "(ANY KEY)" in Chromium, Firefox and WebKit: at a key wait the text input takes no text, so
// that no input method composes there, and the key press itself goes on, one that an input
// method took ("Process", while composing) too, leaving no composition open; at a menu the
// text input takes text again. The runtime's keys work with the focus on a control.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ENGINES, expectNoErrors, openEngine, sessionWaitFor as waitFor } from './harness.mjs';

const textInput = (s) =>
  s.evaluate(() => {
    const input = document.getElementById('keyboard');
    return {
      takesText: !input.readOnly,
      composing: input.classList.contains('composing'),
      value: input.value,
    };
  });

// What an input method sends as it takes the key "a" and composes "あ" of it, then commits.
function composeOfA() {
  const input = document.getElementById('keyboard');
  input.focus();
  const events = [
    new KeyboardEvent('keydown', {
      key: 'Process',
      code: 'KeyA',
      isComposing: true,
      bubbles: true,
    }),
    new CompositionEvent('compositionstart', { data: '', bubbles: true }),
    new CompositionEvent('compositionupdate', { data: 'あ', bubbles: true }),
    new CompositionEvent('compositionend', { data: 'あ', bubbles: true }),
  ];
  for (const event of events) input.dispatchEvent(event);
}

for (const engine of ENGINES) {
  test(`${engine}: at a key wait a key press goes on whatever an input method does; at a menu the text input takes text`, async () => {
    const s = await openEngine(engine);
    try {
      await waitFor(s, 'waiting', { reads: 1 });
      // 8× pace, with the focus on a button.
      await s.evaluate(() => document.getElementById('back').focus());
      for (let i = 0; i < 3; i += 1) await s.press('Control+F12');
      await s.until(() => document.title === '規格の紙 — 8×', null, 'the pace from Back');
      await s.evaluate(composeOfA);
      await waitFor(s, 'waiting', { reads: 2 });
      assert.deepEqual(await textInput(s), { takesText: false, composing: false, value: '' });
      await s.press('a');
      await waitFor(s, 'waiting', { reads: 3 });
      await s.press('5');
      await waitFor(s, 'waiting', { reads: 4 });
      assert.equal((await textInput(s)).takesText, true, 'at the menu');
      expectNoErrors(await s.errors());
    } finally {
      await s.close();
    }
  });
}
