#pragma once
// What a key pressed with its modifiers means to the runtime, the same in the window, on the
// page and in the recorder's key scripts: a key for the program's queue, a key of the
// runtime's own (full screen, pause, pace, back, skip, a frame back or on), a held toggle that does
// nothing, or nothing.
//
// Each frontend names the key the user pressed as a KeyboardKey (from SDL's keycodes, the
// DOM's key values, a script's key names) and asks key_action(). Printable characters are
// not KeyboardKeys: they arrive as text, so that keyboard layouts and input methods work.

#include <cstdint>
#include <variant>

#include "key.h"

namespace screen {

// The keys of a keyboard that mean something to the runtime, apart from typed text.
enum class KeyboardKey : std::uint8_t {
  Enter,
  Backspace,
  Tab,
  Esc,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Pause,
  P,  // the key the layout labels P: Ctrl+P pauses
};

struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;  // the Windows or Command key
  bool shift = false;
};

// The auto-repeat of a held full-screen, pause, back or skip key (not of a frame key): taken, but
// it does nothing (a held toggle would flicker between its two states, a held Back run through the
// steps).
struct HeldToggle {
  bool operator==(const HeldToggle&) const = default;
};

// Nothing (the key is not the runtime's), a key for the program's queue, a runtime key (full
// screen included), or a held toggle.
using KeyAction = std::variant<std::monostate, Key, RuntimeKey, HeldToggle>;

// Who keeps a key pressed with Ctrl, Alt or Meta that is none of the runtime's own
// combinations: the program (a window: Ctrl+Up is Up), or the host (a browser: Alt+Left
// goes back, Ctrl+Tab changes tabs).
enum class Combinations : std::uint8_t { ToProgram, ToHost };

// The action of one key-down. `repeat` marks a held key's auto-repeat: it presses keys
// again and changes the pace again, but never toggles full screen or the pause.
KeyAction key_action(KeyboardKey key, Modifiers modifiers, bool repeat,
                     Combinations combinations = Combinations::ToProgram);

}  // namespace screen
