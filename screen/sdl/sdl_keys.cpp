/*
 * Turns an SDL keycode and its modifier mask into either an action or typed text, by lookups in
 * constant tables and with no state kept between calls. key_action finds the keyboard key first
 * and hands it, with the held modifiers, to the mapping in screen. When that yields std::monostate
 * while text input is off, SdlFrontend::handle_key asks key_text for a character instead. The two
 * paths look the keycode up separately, so a key such as P can be known to both, and the action is
 * tried first.
 */
#include "sdl_keys.h"

#include <array>
#include <utility>

#include "screen/cp932.h"

namespace screen::sdl {
namespace {

// The size is written out, so it must change with the entries: with too few, the spare pairs are
// zero-filled and would match SDLK_UNKNOWN, which is 0.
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

// The keypad's characters: its digits and point with Num Lock only (without it they are
// cursor keys), its operators always.
constexpr std::array<std::pair<SDL_Keycode, char>, 11> kKeypadDigits{{
    {SDLK_KP_0, '0'},
    {SDLK_KP_1, '1'},
    {SDLK_KP_2, '2'},
    {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'},
    {SDLK_KP_6, '6'},
    {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},
    {SDLK_KP_9, '9'},
    {SDLK_KP_PERIOD, '.'},
}};
constexpr std::array<std::pair<SDL_Keycode, char>, 6> kKeypadOperators{{
    {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_MULTIPLY, '*'},
    {SDLK_KP_MINUS, '-'},
    {SDLK_KP_PLUS, '+'},
    {SDLK_KP_EQUALS, '='},
    {SDLK_KP_COMMA, ','},
}};

// What `table` holds for keycode `key`, if it holds it.
template <typename Value, std::size_t N>
std::optional<Value> value_for_key(const std::array<std::pair<SDL_Keycode, Value>, N>& table,
                                   SDL_Keycode key) {
  for (const auto& [code, value] : table) {
    if (code == key) return value;
  }
  return std::nullopt;
}

// The character a key names: its keycode when that is a printable character's code point,
// or the keypad's.
std::optional<char32_t> named_character(SDL_Keycode key, Uint16 modifiers) {
  // The keypad tables come before the scancode test below, because keypad keycodes carry that bit
  // too and would be turned away. With Num Lock off, SDLK_KP_7 matches neither table and ends
  // there with no character.
  if ((modifiers & KMOD_NUM) != 0) {
    if (const auto digit = value_for_key(kKeypadDigits, key)) return static_cast<char32_t>(*digit);
  }
  if (const auto op = value_for_key(kKeypadOperators, key)) return static_cast<char32_t>(*op);
  // SDL sets this bit in keycodes that stand for no character, such as the arrows. The other two
  // tests drop control codes: Return is 0x0D, Escape 0x1B, Delete 0x7F.
  if ((key & SDLK_SCANCODE_MASK) != 0 || key < 0x20 || key == 0x7F) return std::nullopt;
  return static_cast<char32_t>(key);
}

}  // namespace

std::optional<KeyboardKey> keyboard_key(SDL_Keycode key, Uint16 modifiers) {
  if (const auto found = value_for_key(kKeys, key)) return found;
  // With Num Lock on, SDLK_KP_7 is no keyboard key, so key_action gives std::monostate and
  // key_text can supply "7"; with it off, the same key is Home.
  if ((modifiers & KMOD_NUM) == 0) return value_for_key(kKeypadCursorKeys, key);
  return std::nullopt;
}

KeyAction key_action(SDL_Keycode key, Uint16 modifiers, bool repeat) {
  const auto keyboard = keyboard_key(key, modifiers);
  if (!keyboard) return std::monostate{};
  // Each KMOD mask here joins the left and right keys, so a nonzero result means that either is
  // held.
  const Modifiers held{.ctrl = (modifiers & KMOD_CTRL) != 0,
                       .alt = (modifiers & KMOD_ALT) != 0,
                       .meta = (modifiers & KMOD_GUI) != 0,
                       .shift = (modifiers & KMOD_SHIFT) != 0};
  return screen::key_action(*keyboard, held, repeat, Combinations::ToProgram);
}

std::optional<std::string> key_text(SDL_Keycode key, Uint16 modifiers) {
  if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
  std::optional<char32_t> character = named_character(key, modifiers);
  if (!character) return std::nullopt;
  // Shift and Caps Lock cancel each other: either alone turns 'a' (0x61) into 'A' (0x41), both
  // together leave 'a'. Only a to z change, so Shift+1 still gives "1".
  const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
  if (upper && *character >= U'a' && *character <= U'z') *character -= U'a' - U'A';
  std::string text;
  cp932::append_utf8(text, *character);
  return text;
}

}  // namespace screen::sdl
