#pragma once
// The window's keys: SDL's key-down events named as the runtime's KeyboardKeys, then mapped
// as every frontend maps them (screen/key_mapping.h). Printable characters are not keys
// here: they arrive as text input, so that keyboard layouts and input methods work.
//
// Keycodes (not scancodes) are used, so Ctrl+P is the key the layout labels P.

#include <SDL.h>

#include <optional>
#include <string>

#include "screen/key_mapping.h"

namespace screen::sdl {

using screen::KeyAction;

// The key of an SDL keycode, or nothing for the keys that mean nothing to the runtime. With
// Num Lock off (not in `modifiers`), the keypad is a second set of cursor keys.
std::optional<KeyboardKey> keyboard_key(SDL_Keycode key, Uint16 modifiers);

// The action of one key-down event; a held toggle does nothing in the window. A key pressed
// with Ctrl or Alt that is none of the runtime's combinations is still the key.
KeyAction key_action(SDL_Keycode key, Uint16 modifiers, bool repeat);

// The text (UTF-8) of a printable key while the window takes no text input, at a key wait:
// the character its keycode names, a letter in upper case with Shift or Caps Lock (another
// key's character as it is unshifted), and the keypad's digits and point with Num Lock.
// Nothing for a key that names no character, or with Ctrl, Alt or the GUI key held.
std::optional<std::string> key_text(SDL_Keycode key, Uint16 modifiers);

}  // namespace screen::sdl
