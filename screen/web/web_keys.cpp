#include "web_keys.h"

#include <array>
#include <optional>
#include <utility>

namespace screen::web {
namespace {

// DOM key values, with the older names some browsers still send. Tab is not among them: in a
// page it moves the focus on, and taking it would trap the keyboard.
constexpr std::array<std::pair<std::string_view, NamedKey>, 30> kNamedKeys{{
    {"Enter", NamedKey::Enter},
    {"Backspace", NamedKey::Backspace},
    {"Escape", NamedKey::Esc},
    {"Esc", NamedKey::Esc},
    {"ArrowLeft", NamedKey::Left},
    {"Left", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"Right", NamedKey::Right},
    {"ArrowUp", NamedKey::Up},
    {"Up", NamedKey::Up},
    {"ArrowDown", NamedKey::Down},
    {"Down", NamedKey::Down},
    {"Home", NamedKey::Home},
    {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp},
    {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},
    {"Del", NamedKey::Delete},
    {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},
    {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},
    {"F12", NamedKey::F12},
}};

std::optional<NamedKey> named_key(std::string_view key) {
  for (const auto& [name, named] : kNamedKeys) {
    if (name == key) return named;
  }
  return std::nullopt;
}

std::optional<RuntimeKey> runtime_key(std::string_view key, Modifiers modifiers) {
  const bool ctrl = modifiers.ctrl;
  if (key == "F11") return ctrl ? RuntimeKey::Slower : RuntimeKey::ToggleFullscreen;
  if (key == "F12" && ctrl) return RuntimeKey::Faster;
  if (key == "Enter" && modifiers.alt) return RuntimeKey::ToggleFullscreen;
  if (key == "Pause" || (ctrl && (key == "p" || key == "P"))) return RuntimeKey::TogglePause;
  return std::nullopt;
}

bool is_toggle(RuntimeKey key) {
  return key == RuntimeKey::ToggleFullscreen || key == RuntimeKey::TogglePause;
}

}  // namespace

KeyAction key_action(std::string_view key, Modifiers modifiers, bool repeat) {
  if (const auto own = runtime_key(key, modifiers)) {
    // A held toggle would flicker between its two states.
    if (repeat && is_toggle(*own)) return HeldToggle{};
    return *own;
  }
  if (modifiers.ctrl || modifiers.alt || modifiers.meta) return std::monostate{};
  if (const auto named = named_key(key)) return key_for(*named);
  return std::monostate{};
}

}  // namespace screen::web
