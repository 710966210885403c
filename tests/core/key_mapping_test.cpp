// What a key pressed with its modifiers means, the same for every frontend: the program's
// keys, the runtime's own combinations, held toggles, and who keeps other combinations.

#include "screen/key_mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

namespace screen {
namespace {

using kikaku_test::describe;

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kMeta{.meta = true};

struct Case {
  const char* name;
  KeyboardKey key;
  Modifiers modifiers;
  bool repeat;
  const char* in_a_window;  // with combinations that go to the program
  const char* on_a_page;    // with combinations that the host keeps
};

class KeyMappingTest : public testing::TestWithParam<Case> {};

TEST_P(KeyMappingTest, MapsAKeyAndItsModifiers) {
  const Case& c = GetParam();
  EXPECT_EQ(describe(key_action(c.key, c.modifiers, c.repeat, Combinations::ToProgram)),
            c.in_a_window);
  EXPECT_EQ(describe(key_action(c.key, c.modifiers, c.repeat, Combinations::ToHost)), c.on_a_page);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMappingTest,
    testing::Values(
        // Control keys and keys without a character: a zero byte and the PC scan code.
        Case{"Enter", KeyboardKey::Enter, kNone, false, "key 0d", "key 0d"},
        Case{"Backspace", KeyboardKey::Backspace, kNone, false, "key 08", "key 08"},
        Case{"Tab", KeyboardKey::Tab, kNone, false, "key 09", "key 09"},
        Case{"Esc", KeyboardKey::Esc, kNone, false, "key 1b", "key 1b"},
        Case{"Up", KeyboardKey::Up, kNone, false, "key 00 48", "key 00 48"},
        Case{"Left", KeyboardKey::Left, kNone, false, "key 00 4b", "key 00 4b"},
        Case{"Right", KeyboardKey::Right, kNone, false, "key 00 4d", "key 00 4d"},
        Case{"Down", KeyboardKey::Down, kNone, false, "key 00 50", "key 00 50"},
        Case{"Home", KeyboardKey::Home, kNone, false, "key 00 47", "key 00 47"},
        Case{"End", KeyboardKey::End, kNone, false, "key 00 4f", "key 00 4f"},
        Case{"PageUp", KeyboardKey::PageUp, kNone, false, "key 00 49", "key 00 49"},
        Case{"PageDown", KeyboardKey::PageDown, kNone, false, "key 00 51", "key 00 51"},
        Case{"Insert", KeyboardKey::Insert, kNone, false, "key 00 52", "key 00 52"},
        Case{"Delete", KeyboardKey::Delete, kNone, false, "key 00 53", "key 00 53"},
        Case{"F1", KeyboardKey::F1, kNone, false, "key 00 3b", "key 00 3b"},
        Case{"F5", KeyboardKey::F5, kNone, false, "key 00 3f", "key 00 3f"},
        Case{"F10", KeyboardKey::F10, kNone, false, "key 00 44", "key 00 44"},
        Case{"F12", KeyboardKey::F12, kNone, false, "key 00 86", "key 00 86"},
        Case{"held Left repeats", KeyboardKey::Left, kNone, true, "key 00 4b", "key 00 4b"},
        Case{"P alone is typed text", KeyboardKey::P, kNone, false, "nothing", "nothing"},
        // Other combinations: the program's in a window, the browser's on a page.
        Case{"Ctrl+Home", KeyboardKey::Home, kCtrl, false, "key 00 47", "nothing"},
        Case{"Alt+Left", KeyboardKey::Left, kAlt, false, "key 00 4b", "nothing"},
        Case{"Meta+Enter", KeyboardKey::Enter, kMeta, false, "key 0d", "nothing"},
        Case{"Ctrl+Tab", KeyboardKey::Tab, kCtrl, false, "key 09", "nothing"},
        // The runtime's own keys, everywhere.
        Case{"F11", KeyboardKey::F11, kNone, false, "runtime ToggleFullscreen",
             "runtime ToggleFullscreen"},
        Case{"Alt+Enter", KeyboardKey::Enter, kAlt, false, "runtime ToggleFullscreen",
             "runtime ToggleFullscreen"},
        Case{"Pause", KeyboardKey::Pause, kNone, false, "runtime TogglePause",
             "runtime TogglePause"},
        Case{"Ctrl+P", KeyboardKey::P, kCtrl, false, "runtime TogglePause", "runtime TogglePause"},
        Case{"Ctrl+F11", KeyboardKey::F11, kCtrl, false, "runtime Slower", "runtime Slower"},
        Case{"Ctrl+F12", KeyboardKey::F12, kCtrl, false, "runtime Faster", "runtime Faster"},
        Case{"Ctrl+Down", KeyboardKey::Down, kCtrl, false, "runtime Slower", "runtime Slower"},
        Case{"Ctrl+Up", KeyboardKey::Up, kCtrl, false, "runtime Faster", "runtime Faster"},
        Case{"held Ctrl+Up goes on", KeyboardKey::Up, kCtrl, true, "runtime Faster",
             "runtime Faster"},
        Case{"Up alone is the program's", KeyboardKey::Up, kNone, false, "key 00 48", "key 00 48"},
        Case{"Ctrl+Left", KeyboardKey::Left, kCtrl, false, "runtime Back", "runtime Back"},
        Case{"Ctrl+Right", KeyboardKey::Right, kCtrl, false, "runtime Skip", "runtime Skip"},
        Case{"held Ctrl+F12 goes on", KeyboardKey::F12, kCtrl, true, "runtime Faster",
             "runtime Faster"},
        // A held toggle would flicker: it is taken and does nothing.
        Case{"held F11", KeyboardKey::F11, kNone, true, "held", "held"},
        Case{"held Alt+Enter", KeyboardKey::Enter, kAlt, true, "held", "held"},
        Case{"held Pause", KeyboardKey::Pause, kNone, true, "held", "held"},
        Case{"held Ctrl+P", KeyboardKey::P, kCtrl, true, "held", "held"},
        // A held Back or Skip would run through the steps: one step a press.
        Case{"held Ctrl+Left", KeyboardKey::Left, kCtrl, true, "held", "held"},
        Case{"held Ctrl+Right", KeyboardKey::Right, kCtrl, true, "held", "held"}),
    [](const testing::TestParamInfo<Case>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

}  // namespace
}  // namespace screen
