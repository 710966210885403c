#pragma once
// The page's keys: key-down events, by their DOM key value (KeyboardEvent.key, which already
// follows the layout and Num Lock), named as the runtime's KeyboardKeys, then mapped as every
// frontend maps them (screen/key_mapping.h). Printable characters are not keys here: they
// arrive as text input, so that keyboard layouts and input methods work.
//
// Keys pressed with Ctrl, Alt or Meta are left to the browser (Alt+Left goes back, Ctrl+Tab
// changes tabs), except the runtime's own combinations. Tab is the browser's too: it moves
// the focus on, so that the page never traps the keyboard; and so are the function keys
// other than F11 (F5 reloads, F6 reaches the address bar, F12 opens the browser's tools).

#include <optional>
#include <string>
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

// At a line read, the digit a key-down types by its place (DOM code value `code`: the digit
// row or the numeric pad), whatever the layout: on AZERTY the key marked 2 types "é"
// unshifted, which code page 932 lacks. Nothing for other keys, for combinations with Ctrl,
// Alt or Meta, and for the numeric pad's keys without Num Lock (`key` names Home, End, …).
std::optional<char> digit_by_place(std::string_view key, std::string_view code,
                                   Modifiers modifiers);

// Outside a line read, the text a key-down types, taken from the key press itself: there the
// page's text input takes no text, so that no input method composes at "(ANY KEY)". A
// printable key types its character; a key that code page 932 lacks, and a key an input
// method or a dead key took ("Process", "Dead", "Unidentified"), types what its place types
// on a US layout (KeyA: "a", Digit1 and Numpad1: "1"), else a space: a key wait goes on at
// any press. Nothing for the keys with a name of their own and for combinations with Ctrl,
// Alt or Meta.
std::optional<std::string> text_of_key_press(std::string_view key, std::string_view code,
                                             Modifiers modifiers);

// The characters of typed text (UTF-8) that code page 932 lacks, which the runtime ignores,
// in their order; empty when it has them all.
std::string characters_cp932_lacks(std::string_view utf8);

}  // namespace screen::web
