#pragma once
// What a key-down event of the page means: a key for the program, a key of the runtime's
// own, a held toggle to swallow, or nothing (the browser's). Printable characters are not
// keys here: they arrive as text input, so that keyboard layouts and input methods work;
// only the keys that give no character, or a control character, are mapped from key-down
// events, by their DOM key value (KeyboardEvent.key), which already follows the layout and
// Num Lock.
//
// Named keys with Ctrl, Alt or Meta held are left to the browser (Alt+Left goes back, Ctrl+Tab
// changes tabs), except the runtime's own combinations.

#include <string_view>
#include <variant>

#include "screen/key.h"

namespace screen::web {

struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The auto-repeat of a held full-screen or pause key: the page's, but it does nothing.
struct HeldToggle {
  bool operator==(const HeldToggle&) const = default;
};

// Nothing (the browser's default action), a key for the program's queue, a runtime key (full
// screen included), or a held toggle.
using KeyAction = std::variant<std::monostate, Key, RuntimeKey, HeldToggle>;

// The action of one key-down event with DOM key value `key`. `repeat` marks a held key's
// auto-repeat: it presses keys again and changes the pace again, but never toggles full
// screen or the pause.
KeyAction key_action(std::string_view key, Modifiers modifiers, bool repeat);

}  // namespace screen::web
