#include "sdl_keys.h"

#include <optional>

namespace screen::sdl {
namespace {

bool is_enter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_RETURN2 || key == SDLK_KP_ENTER;
}

// With Num Lock off the keypad is a second set of cursor keys; with it on, its digits
// arrive as text.
std::optional<NamedKey> keypad_cursor_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return NamedKey::Up;
    case SDLK_KP_2:
      return NamedKey::Down;
    case SDLK_KP_4:
      return NamedKey::Left;
    case SDLK_KP_6:
      return NamedKey::Right;
    case SDLK_KP_7:
      return NamedKey::Home;
    case SDLK_KP_1:
      return NamedKey::End;
    case SDLK_KP_9:
      return NamedKey::PageUp;
    case SDLK_KP_3:
      return NamedKey::PageDown;
    case SDLK_KP_0:
      return NamedKey::Insert;
    case SDLK_KP_PERIOD:
      return NamedKey::Delete;
    default:
      return std::nullopt;
  }
}

std::optional<NamedKey> named_key(SDL_Keycode key, Uint16 modifiers) {
  if (is_enter(key)) return NamedKey::Enter;
  switch (key) {
    case SDLK_BACKSPACE:
      return NamedKey::Backspace;
    case SDLK_TAB:
      return NamedKey::Tab;
    case SDLK_ESCAPE:
      return NamedKey::Esc;
    case SDLK_LEFT:
      return NamedKey::Left;
    case SDLK_RIGHT:
      return NamedKey::Right;
    case SDLK_UP:
      return NamedKey::Up;
    case SDLK_DOWN:
      return NamedKey::Down;
    case SDLK_HOME:
      return NamedKey::Home;
    case SDLK_END:
      return NamedKey::End;
    case SDLK_PAGEUP:
      return NamedKey::PageUp;
    case SDLK_PAGEDOWN:
      return NamedKey::PageDown;
    case SDLK_INSERT:
      return NamedKey::Insert;
    case SDLK_DELETE:
      return NamedKey::Delete;
    case SDLK_F1:
      return NamedKey::F1;
    case SDLK_F2:
      return NamedKey::F2;
    case SDLK_F3:
      return NamedKey::F3;
    case SDLK_F4:
      return NamedKey::F4;
    case SDLK_F5:
      return NamedKey::F5;
    case SDLK_F6:
      return NamedKey::F6;
    case SDLK_F7:
      return NamedKey::F7;
    case SDLK_F8:
      return NamedKey::F8;
    case SDLK_F9:
      return NamedKey::F9;
    case SDLK_F10:
      return NamedKey::F10;
    case SDLK_F12:
      return NamedKey::F12;
    default:
      break;
  }
  if ((modifiers & KMOD_NUM) == 0) return keypad_cursor_key(key);
  return std::nullopt;
}

std::optional<RuntimeKey> runtime_key(SDL_Keycode key, bool ctrl, bool alt) {
  if (key == SDLK_F11) return ctrl ? RuntimeKey::Slower : RuntimeKey::ToggleFullscreen;
  if (key == SDLK_F12 && ctrl) return RuntimeKey::Faster;
  if (is_enter(key) && alt) return RuntimeKey::ToggleFullscreen;
  if (key == SDLK_PAUSE || (key == SDLK_p && ctrl)) return RuntimeKey::TogglePause;
  return std::nullopt;
}

bool is_toggle(RuntimeKey key) {
  return key == RuntimeKey::ToggleFullscreen || key == RuntimeKey::TogglePause;
}

}  // namespace

KeyAction key_action(SDL_Keycode key, Uint16 modifiers, bool repeat) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (const auto own = runtime_key(key, ctrl, alt)) {
    // A held toggle would flicker between its two states.
    if (repeat && is_toggle(*own)) return std::monostate{};
    return *own;
  }
  if (const auto named = named_key(key, modifiers)) return key_for(*named);
  return std::monostate{};
}

}  // namespace screen::sdl
