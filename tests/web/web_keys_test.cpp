// The page's key mapping: which key-down events (by their DOM key value) reach the program
// as which keys, which are the runtime's own, which the page swallows, and which it leaves
// to the browser (printable keys come as text input).

#include "screen/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

namespace screen::web {
namespace {

// "key 00 48", "runtime 1", "held" or "browser": readable when a case fails.
std::string describe(const KeyAction& action) {
  if (const Key* key = std::get_if<Key>(&action)) return kikaku_test::describe_key(*key);
  if (const RuntimeKey* own = std::get_if<RuntimeKey>(&action)) {
    return "runtime " + std::to_string(static_cast<int>(*own));
  }
  if (std::holds_alternative<HeldToggle>(action)) return "held";
  return "browser";
}

std::string runtime(RuntimeKey own) {
  return describe(own);
}
const std::string kBrowser = "browser";
const std::string kHeld = "held";

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kMeta{.meta = true};

struct Case {
  const char* name;
  const char* key;
  Modifiers modifiers;
  bool repeat;
  std::string expected;
};

class KeyActionTest : public testing::TestWithParam<Case> {};

TEST_P(KeyActionTest, MapsKeyDown) {
  const Case& c = GetParam();
  EXPECT_EQ(describe(key_action(c.key, c.modifiers, c.repeat)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyActionTest,
    testing::Values(
        // Control keys and keys without a character.
        Case{"Enter", "Enter", kNone, false, "key 0d"},
        Case{"Backspace", "Backspace", kNone, false, "key 08"},
        Case{"Esc", "Escape", kNone, false, "key 1b"},
        Case{"Esc, the older name", "Esc", kNone, false, "key 1b"},
        Case{"Up", "ArrowUp", kNone, false, "key 00 48"},
        Case{"Left", "ArrowLeft", kNone, false, "key 00 4b"},
        Case{"Right", "ArrowRight", kNone, false, "key 00 4d"},
        Case{"Down", "ArrowDown", kNone, false, "key 00 50"},
        Case{"Down, the older name", "Down", kNone, false, "key 00 50"},
        Case{"Home", "Home", kNone, false, "key 00 47"},
        Case{"End", "End", kNone, false, "key 00 4f"},
        Case{"PageUp", "PageUp", kNone, false, "key 00 49"},
        Case{"PageDown", "PageDown", kNone, false, "key 00 51"},
        Case{"Insert", "Insert", kNone, false, "key 00 52"},
        Case{"Delete", "Delete", kNone, false, "key 00 53"},
        Case{"F1", "F1", kNone, false, "key 00 3b"}, Case{"F5", "F5", kNone, false, "key 00 3f"},
        Case{"F10", "F10", kNone, false, "key 00 44"},
        Case{"F12", "F12", kNone, false, "key 00 86"},
        Case{"held Left repeats", "ArrowLeft", kNone, true, "key 00 4b"},
        // Printable keys arrive as text input; modifiers alone and unknown keys give nothing.
        Case{"letter", "a", kNone, false, kBrowser}, Case{"space", " ", kNone, false, kBrowser},
        Case{"an input method's key", "Process", kNone, false, kBrowser},
        Case{"Shift", "Shift", kNone, false, kBrowser},
        Case{"Control", "Control", kCtrl, false, kBrowser},
        Case{"F13", "F13", kNone, false, kBrowser}, Case{"F", "F", kNone, false, kBrowser},
        // Tab moves the focus on, as everywhere in a page.
        Case{"Tab", "Tab", kNone, false, kBrowser},
        // The browser keeps its combinations.
        Case{"Ctrl+A", "a", kCtrl, false, kBrowser},
        Case{"Alt+Left goes back", "ArrowLeft", kAlt, false, kBrowser},
        Case{"Ctrl+Tab", "Tab", kCtrl, false, kBrowser},
        Case{"Meta+Enter", "Enter", kMeta, false, kBrowser},
        // The runtime's own keys.
        Case{"F11", "F11", kNone, false, runtime(RuntimeKey::ToggleFullscreen)},
        Case{"Alt+Enter", "Enter", kAlt, false, runtime(RuntimeKey::ToggleFullscreen)},
        Case{"Pause", "Pause", kNone, false, runtime(RuntimeKey::TogglePause)},
        Case{"Ctrl+P", "p", kCtrl, false, runtime(RuntimeKey::TogglePause)},
        Case{"Ctrl+Shift+P", "P", kCtrl, false, runtime(RuntimeKey::TogglePause)},
        Case{"Ctrl+F11", "F11", kCtrl, false, runtime(RuntimeKey::Slower)},
        Case{"Ctrl+F12", "F12", kCtrl, false, runtime(RuntimeKey::Faster)},
        Case{"held Ctrl+F12 goes on", "F12", kCtrl, true, runtime(RuntimeKey::Faster)},
        // A held toggle would flicker; the page still keeps it from the browser.
        Case{"held F11", "F11", kNone, true, kHeld},
        Case{"held Alt+Enter", "Enter", kAlt, true, kHeld},
        Case{"held Pause", "Pause", kNone, true, kHeld},
        Case{"held Ctrl+P", "p", kCtrl, true, kHeld}));

}  // namespace
}  // namespace screen::web
