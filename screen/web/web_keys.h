#pragma once
// The page's keys: key-down events, by their DOM key value (KeyboardEvent.key, which already
// follows the layout and Num Lock), named as the runtime's KeyboardKeys, then mapped as every
// frontend maps them (screen/key_mapping.h). Printable characters are not keys here: they
// arrive as text input, so that keyboard layouts and input methods work.
//
// Keys pressed with Ctrl, Alt or Meta are left to the browser (Alt+Left goes back, Ctrl+Tab
// changes tabs), except the runtime's own combinations. Tab is the browser's too: it moves
// the focus on, so that the page never traps the keyboard.

#include <optional>
#include <string_view>

#include "screen/key_mapping.h"

namespace screen::web {

using screen::HeldToggle;
using screen::KeyAction;
using screen::Modifiers;

// The key of a DOM key value, or nothing for the keys the page leaves to the browser.
std::optional<KeyboardKey> keyboard_key(std::string_view key);

// The action of one key-down event with DOM key value `key`: nothing means the browser's
// default action.
KeyAction key_action(std::string_view key, Modifiers modifiers, bool repeat);

}  // namespace screen::web
