#include "sdl_keys.h"

#include <array>
#include <utility>

namespace screen::sdl {
namespace {

constexpr std::array<std::pair<SDL_Keycode, KeyboardKey>, 30> kKeys{{
    {SDLK_RETURN, KeyboardKey::Enter},   {SDLK_RETURN2, KeyboardKey::Enter},
    {SDLK_KP_ENTER, KeyboardKey::Enter}, {SDLK_BACKSPACE, KeyboardKey::Backspace},
    {SDLK_TAB, KeyboardKey::Tab},        {SDLK_ESCAPE, KeyboardKey::Esc},
    {SDLK_LEFT, KeyboardKey::Left},      {SDLK_RIGHT, KeyboardKey::Right},
    {SDLK_UP, KeyboardKey::Up},          {SDLK_DOWN, KeyboardKey::Down},
    {SDLK_HOME, KeyboardKey::Home},      {SDLK_END, KeyboardKey::End},
    {SDLK_PAGEUP, KeyboardKey::PageUp},  {SDLK_PAGEDOWN, KeyboardKey::PageDown},
    {SDLK_INSERT, KeyboardKey::Insert},  {SDLK_DELETE, KeyboardKey::Delete},
    {SDLK_F1, KeyboardKey::F1},          {SDLK_F2, KeyboardKey::F2},
    {SDLK_F3, KeyboardKey::F3},          {SDLK_F4, KeyboardKey::F4},
    {SDLK_F5, KeyboardKey::F5},          {SDLK_F6, KeyboardKey::F6},
    {SDLK_F7, KeyboardKey::F7},          {SDLK_F8, KeyboardKey::F8},
    {SDLK_F9, KeyboardKey::F9},          {SDLK_F10, KeyboardKey::F10},
    {SDLK_F11, KeyboardKey::F11},        {SDLK_F12, KeyboardKey::F12},
    {SDLK_PAUSE, KeyboardKey::Pause},    {SDLK_p, KeyboardKey::P},
}};

// With Num Lock off the keypad is a second set of cursor keys; with it on, its digits
// arrive as text.
constexpr std::array<std::pair<SDL_Keycode, KeyboardKey>, 10> kKeypadCursorKeys{{
    {SDLK_KP_8, KeyboardKey::Up},
    {SDLK_KP_2, KeyboardKey::Down},
    {SDLK_KP_4, KeyboardKey::Left},
    {SDLK_KP_6, KeyboardKey::Right},
    {SDLK_KP_7, KeyboardKey::Home},
    {SDLK_KP_1, KeyboardKey::End},
    {SDLK_KP_9, KeyboardKey::PageUp},
    {SDLK_KP_3, KeyboardKey::PageDown},
    {SDLK_KP_0, KeyboardKey::Insert},
    {SDLK_KP_PERIOD, KeyboardKey::Delete},
}};

template <std::size_t N>
std::optional<KeyboardKey> find(const std::array<std::pair<SDL_Keycode, KeyboardKey>, N>& table,
                                SDL_Keycode key) {
  for (const auto& [code, keyboard] : table) {
    if (code == key) return keyboard;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyboardKey> keyboard_key(SDL_Keycode key, Uint16 modifiers) {
  if (const auto found = find(kKeys, key)) return found;
  if ((modifiers & KMOD_NUM) == 0) return find(kKeypadCursorKeys, key);
  return std::nullopt;
}

KeyAction key_action(SDL_Keycode key, Uint16 modifiers, bool repeat) {
  const auto keyboard = keyboard_key(key, modifiers);
  if (!keyboard) return std::monostate{};
  const Modifiers held{.ctrl = (modifiers & KMOD_CTRL) != 0,
                       .alt = (modifiers & KMOD_ALT) != 0,
                       .meta = (modifiers & KMOD_GUI) != 0};
  return screen::key_action(*keyboard, held, repeat, Combinations::ToProgram);
}

}  // namespace screen::sdl
