// The modifier bits of the program's kikaku_key_down(), and those of a key event.
export const CTRL = 1;
export const ALT = 2;
export const META = 4;
export const REPEAT = 8;
export const RUNTIME_ONLY = 16; // a control has the focus: it keeps every key but the runtime's own
export const SHIFT = 32;

export function modifierFlags(event) {
  return (
    (event.ctrlKey ? CTRL : 0) |
    (event.altKey ? ALT : 0) |
    (event.metaKey ? META : 0) |
    (event.shiftKey ? SHIFT : 0) |
    (event.repeat ? REPEAT : 0)
  );
}
