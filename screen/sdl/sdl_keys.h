#pragma once
// What a key-down event of the window means: a key for the program, a key of the runtime's
// own, or nothing. Printable characters are not keys here: they arrive as text input, so
// that keyboard layouts and input methods work; only the keys that give no character, or a
// control character, are mapped from key-down events.
//
// Keycodes (not scancodes) are used, so Ctrl+P is the key the layout labels P.

#include <SDL.h>

#include <variant>

#include "screen/key.h"

namespace screen::sdl {

// Nothing, a key for the program's queue, or a runtime key (full screen included).
using KeyAction = std::variant<std::monostate, Key, RuntimeKey>;

// The action of one key-down event. `repeat` marks a held key's auto-repeat: it presses
// keys again and changes the pace again, but never toggles full screen or the pause.
KeyAction key_action(SDL_Keycode key, Uint16 modifiers, bool repeat);

}  // namespace screen::sdl
