// The window's key mapping: which key-down events reach the program as which keys, which
// are the runtime's own, and which give nothing (printable keys come as text input).

#include "screen/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

namespace screen::sdl {
namespace {

// "key 00 48", "runtime 1" or "none": readable when a case fails.
std::string describe(const KeyAction& action) {
  if (const Key* key = std::get_if<Key>(&action)) return kikaku_test::describe_key(*key);
  if (const RuntimeKey* own = std::get_if<RuntimeKey>(&action)) {
    return "runtime " + std::to_string(static_cast<int>(*own));
  }
  return "none";
}

std::string key(NamedKey named) {
  return describe(key_for(named));
}
std::string runtime(RuntimeKey own) {
  return describe(own);
}
const std::string kNone = "none";

struct Case {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  bool repeat;
  std::string expected;
};

class KeyActionTest : public testing::TestWithParam<Case> {};

TEST_P(KeyActionTest, MapsKeyDown) {
  const Case& c = GetParam();
  EXPECT_EQ(describe(key_action(c.key, c.modifiers, c.repeat)), c.expected) << c.name;
}

constexpr Uint16 kNum = KMOD_NUM;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyActionTest,
    testing::Values(
        // Control keys and keys without a character.
        Case{"Enter", SDLK_RETURN, kNum, false, key(NamedKey::Enter)},
        Case{"keypad Enter", SDLK_KP_ENTER, kNum, false, key(NamedKey::Enter)},
        Case{"Backspace", SDLK_BACKSPACE, 0, false, key(NamedKey::Backspace)},
        Case{"Tab", SDLK_TAB, 0, false, key(NamedKey::Tab)},
        Case{"Esc", SDLK_ESCAPE, 0, false, key(NamedKey::Esc)},
        Case{"Up", SDLK_UP, 0, false, "key 00 48"}, Case{"Left", SDLK_LEFT, 0, false, "key 00 4b"},
        Case{"Right", SDLK_RIGHT, 0, false, "key 00 4d"},
        Case{"Down", SDLK_DOWN, 0, false, "key 00 50"},
        Case{"Home", SDLK_HOME, 0, false, "key 00 47"},
        Case{"End", SDLK_END, 0, false, "key 00 4f"},
        Case{"PageUp", SDLK_PAGEUP, 0, false, "key 00 49"},
        Case{"PageDown", SDLK_PAGEDOWN, 0, false, "key 00 51"},
        Case{"Insert", SDLK_INSERT, 0, false, "key 00 52"},
        Case{"Delete", SDLK_DELETE, 0, false, "key 00 53"},
        Case{"F1", SDLK_F1, 0, false, "key 00 3b"}, Case{"F10", SDLK_F10, 0, false, "key 00 44"},
        Case{"F12", SDLK_F12, 0, false, "key 00 86"},
        Case{"Shift+Left is still Left", SDLK_LEFT, KMOD_LSHIFT, false, "key 00 4b"},
        Case{"held Left repeats", SDLK_LEFT, 0, true, "key 00 4b"},
        // The keypad: cursor keys without Num Lock, text with it.
        Case{"keypad 8 without Num Lock", SDLK_KP_8, 0, false, key(NamedKey::Up)},
        Case{"keypad . without Num Lock", SDLK_KP_PERIOD, 0, false, key(NamedKey::Delete)},
        Case{"keypad 8 with Num Lock", SDLK_KP_8, kNum, false, kNone},
        // Printable keys arrive as text input; modifiers alone give nothing.
        Case{"letter", SDLK_a, 0, false, kNone}, Case{"space", SDLK_SPACE, 0, false, kNone},
        Case{"Shift", SDLK_LSHIFT, KMOD_LSHIFT, false, kNone},
        Case{"Ctrl", SDLK_RCTRL, KMOD_RCTRL, false, kNone},
        Case{"Alt", SDLK_LALT, KMOD_LALT, false, kNone},
        Case{"Ctrl+A", SDLK_a, KMOD_LCTRL, false, kNone},
        // The runtime's own keys.
        Case{"F11", SDLK_F11, 0, false, runtime(RuntimeKey::ToggleFullscreen)},
        Case{"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, runtime(RuntimeKey::ToggleFullscreen)},
        Case{"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false,
             runtime(RuntimeKey::ToggleFullscreen)},
        Case{"Pause", SDLK_PAUSE, 0, false, runtime(RuntimeKey::TogglePause)},
        Case{"Ctrl+P", SDLK_p, KMOD_LCTRL, false, runtime(RuntimeKey::TogglePause)},
        Case{"right Ctrl+P", SDLK_p, KMOD_RCTRL | kNum, false, runtime(RuntimeKey::TogglePause)},
        Case{"Ctrl+F11", SDLK_F11, KMOD_LCTRL, false, runtime(RuntimeKey::Slower)},
        Case{"Ctrl+F12", SDLK_F12, KMOD_RCTRL, false, runtime(RuntimeKey::Faster)},
        Case{"held Ctrl+F12 goes on", SDLK_F12, KMOD_LCTRL, true, runtime(RuntimeKey::Faster)},
        // A held toggle would flicker.
        Case{"held F11", SDLK_F11, 0, true, kNone},
        Case{"held Alt+Enter", SDLK_RETURN, KMOD_LALT, true, kNone},
        Case{"held Pause", SDLK_PAUSE, 0, true, kNone},
        Case{"held Ctrl+P", SDLK_p, KMOD_LCTRL, true, kNone}));

}  // namespace
}  // namespace screen::sdl
