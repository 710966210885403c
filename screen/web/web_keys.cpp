#include "web_keys.h"

#include <array>
#include <utility>

#include "screen/cp932.h"

namespace screen::web {
namespace {

// DOM key values, with the older names some browsers still send. "p" and "P" (with Shift)
// are there for Ctrl+P.
constexpr std::array<std::pair<std::string_view, KeyboardKey>, 34> kKeys{{
    {"Enter", KeyboardKey::Enter},
    {"Backspace", KeyboardKey::Backspace},
    {"Escape", KeyboardKey::Esc},
    {"Esc", KeyboardKey::Esc},
    {"ArrowLeft", KeyboardKey::Left},
    {"Left", KeyboardKey::Left},
    {"ArrowRight", KeyboardKey::Right},
    {"Right", KeyboardKey::Right},
    {"ArrowUp", KeyboardKey::Up},
    {"Up", KeyboardKey::Up},
    {"ArrowDown", KeyboardKey::Down},
    {"Down", KeyboardKey::Down},
    {"Home", KeyboardKey::Home},
    {"End", KeyboardKey::End},
    {"PageUp", KeyboardKey::PageUp},
    {"PageDown", KeyboardKey::PageDown},
    {"Insert", KeyboardKey::Insert},
    {"Delete", KeyboardKey::Delete},
    {"Del", KeyboardKey::Delete},
    {"F1", KeyboardKey::F1},
    {"F2", KeyboardKey::F2},
    {"F3", KeyboardKey::F3},
    {"F4", KeyboardKey::F4},
    {"F5", KeyboardKey::F5},
    {"F6", KeyboardKey::F6},
    {"F7", KeyboardKey::F7},
    {"F8", KeyboardKey::F8},
    {"F9", KeyboardKey::F9},
    {"F10", KeyboardKey::F10},
    {"F11", KeyboardKey::F11},
    {"F12", KeyboardKey::F12},
    {"Pause", KeyboardKey::Pause},
    {"p", KeyboardKey::P},
    {"P", KeyboardKey::P},
}};

bool is_function_key(KeyboardKey key) {
  return key >= KeyboardKey::F1 && key <= KeyboardKey::F12;
}

// One character: a printable key's value, never a key's name ("End", "Unidentified").
bool is_one_character(std::string_view key) {
  const auto first = cp932::next_utf8(key, 0);
  return first && first->length == key.size();
}

// A key an input method or a dead key took: its value names no character.
bool is_taken_key(std::string_view key) {
  return key == "Process" || key == "Dead" || key == "Unidentified";
}

// The digit of a digit key's place (DOM code "Digit1", "Numpad1"), whatever the layout types.
std::optional<char> digit_of_place(std::string_view code) {
  for (const std::string_view row : {std::string_view("Digit"), std::string_view("Numpad")}) {
    if (code.size() != row.size() + 1 || !code.starts_with(row)) continue;
    if (const char digit = code.back(); digit >= '0' && digit <= '9') return digit;
  }
  return std::nullopt;
}

// What the key at DOM code value `code` types unshifted on a US layout: a letter, a digit, a
// space.
std::optional<char> character_of_place(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (const auto digit = digit_of_place(code)) return digit;
  if (code == "Space") return ' ';
  return std::nullopt;
}

}  // namespace

std::optional<KeyboardKey> keyboard_key(std::string_view key) {
  for (const auto& [name, keyboard] : kKeys) {
    if (name == key) return keyboard;
  }
  return std::nullopt;
}

KeyAction key_action(std::string_view key, Modifiers modifiers, bool repeat) {
  const auto keyboard = keyboard_key(key);
  if (!keyboard) return std::monostate{};
  const KeyAction action = screen::key_action(*keyboard, modifiers, repeat, Combinations::ToHost);
  // A function key that is no runtime key is the browser's.
  if (is_function_key(*keyboard) && std::holds_alternative<Key>(action)) return std::monostate{};
  return action;
}

std::optional<char> digit_by_place(std::string_view key, std::string_view code,
                                   Modifiers modifiers) {
  if (modifiers.ctrl || modifiers.alt || modifiers.meta || !is_one_character(key)) {
    return std::nullopt;
  }
  return digit_of_place(code);
}

std::optional<std::string> text_of_key_press(std::string_view key, std::string_view code,
                                             Modifiers modifiers) {
  if (modifiers.ctrl || modifiers.alt || modifiers.meta) return std::nullopt;
  const bool character = is_one_character(key);
  if (!character && !is_taken_key(key)) return std::nullopt;
  if (character && characters_cp932_lacks(key).empty()) return std::string(key);
  return std::string(1, character_of_place(code).value_or(' '));
}

std::string characters_cp932_lacks(std::string_view utf8) {
  std::string lacking;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto character = cp932::next_utf8(utf8, pos);
    if (!character) {
      ++pos;
      continue;
    }
    if (!cp932::encode_typed(character->code_point))
      lacking.append(utf8.substr(pos, character->length));
    pos += character->length;
  }
  return lacking;
}

}  // namespace screen::web
