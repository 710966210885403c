#include "web_keys.h"

#include <array>
#include <utility>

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
  return screen::key_action(*keyboard, modifiers, repeat, Combinations::ToHost);
}

}  // namespace screen::web
