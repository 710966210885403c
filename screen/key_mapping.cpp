#include "key_mapping.h"

#include <optional>

namespace screen {
namespace {

std::optional<RuntimeKey> runtime_key(KeyboardKey key, Modifiers modifiers) {
  switch (key) {
    case KeyboardKey::F11:
      return modifiers.ctrl ? RuntimeKey::Slower : RuntimeKey::ToggleFullscreen;
    case KeyboardKey::F12:
      if (modifiers.ctrl) return RuntimeKey::Faster;
      return std::nullopt;
    case KeyboardKey::Enter:
      if (modifiers.alt) return RuntimeKey::ToggleFullscreen;
      return std::nullopt;
    case KeyboardKey::Pause:
      return RuntimeKey::TogglePause;
    case KeyboardKey::P:
      if (modifiers.ctrl) return RuntimeKey::TogglePause;
      return std::nullopt;
    case KeyboardKey::Left:
      if (modifiers.ctrl) return RuntimeKey::Back;
      if (modifiers.shift) return RuntimeKey::FrameBack;
      return std::nullopt;
    case KeyboardKey::Right:
      if (modifiers.ctrl) return RuntimeKey::Skip;
      if (modifiers.shift) return RuntimeKey::FrameForward;
      return std::nullopt;
    // The pace's second pair: desktops take Ctrl+F11 and Ctrl+F12 for their workspaces.
    case KeyboardKey::Down:
      if (modifiers.ctrl) return RuntimeKey::Slower;
      return std::nullopt;
    case KeyboardKey::Up:
      if (modifiers.ctrl) return RuntimeKey::Faster;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<NamedKey> named_key(KeyboardKey key) {
  switch (key) {
    case KeyboardKey::Enter:
      return NamedKey::Enter;
    case KeyboardKey::Backspace:
      return NamedKey::Backspace;
    case KeyboardKey::Tab:
      return NamedKey::Tab;
    case KeyboardKey::Esc:
      return NamedKey::Esc;
    case KeyboardKey::Left:
      return NamedKey::Left;
    case KeyboardKey::Right:
      return NamedKey::Right;
    case KeyboardKey::Up:
      return NamedKey::Up;
    case KeyboardKey::Down:
      return NamedKey::Down;
    case KeyboardKey::Home:
      return NamedKey::Home;
    case KeyboardKey::End:
      return NamedKey::End;
    case KeyboardKey::PageUp:
      return NamedKey::PageUp;
    case KeyboardKey::PageDown:
      return NamedKey::PageDown;
    case KeyboardKey::Insert:
      return NamedKey::Insert;
    case KeyboardKey::Delete:
      return NamedKey::Delete;
    case KeyboardKey::F12:
      return NamedKey::F12;
    case KeyboardKey::F11:
    case KeyboardKey::Pause:
    case KeyboardKey::P:
      return std::nullopt;
    default:
      break;
  }
  // F1 to F10 follow one another in both lists (checked below).
  const int function = static_cast<int>(key) - static_cast<int>(KeyboardKey::F1);
  return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + function);
}

// The function keys F1 to F10 map onto one another by their order: ten in a row in both.
template <typename Enum>
constexpr int function_keys(Enum f1, Enum f10) {
  return static_cast<int>(f10) - static_cast<int>(f1) + 1;
}
static_assert(function_keys(KeyboardKey::F1, KeyboardKey::F10) == 10 &&
                  function_keys(NamedKey::F1, NamedKey::F10) == 10,
              "F1 to F10 follow one another in KeyboardKey and in NamedKey");

// Keys that act once a press: a held toggle would flicker, a held Back or Skip would run
// through the steps. A held frame key steps on frame by frame, as the pace keys change the
// pace again.
bool acts_once(RuntimeKey key) {
  return key != RuntimeKey::Slower && key != RuntimeKey::Faster && key != RuntimeKey::FrameBack &&
         key != RuntimeKey::FrameForward;
}

}  // namespace

KeyAction key_action(KeyboardKey key, Modifiers modifiers, bool repeat, Combinations combinations) {
  if (const auto own = runtime_key(key, modifiers)) {
    if (repeat && acts_once(*own)) return HeldToggle{};
    return *own;
  }
  const bool combined = modifiers.ctrl || modifiers.alt || modifiers.meta;
  if (combined && combinations == Combinations::ToHost) return std::monostate{};
  if (const auto named = named_key(key)) return key_for(*named);
  return std::monostate{};
}

}  // namespace screen
