#pragma once
// A key press as the program reads it, and the keys that carry a name.
//
// Every key the program reads is a short code page 932 text: one byte for a one-byte
// character or a control key ("\r", "\b", "\t", "\x1b"), two bytes for a double-byte
// character or for a key that gives no character (a zero byte, then the PC scan code).

#include <array>
#include <cstdint>
#include <string_view>

namespace screen {

class Key {
 public:
  Key() = default;
  // Takes the first one or two bytes of `text`; longer texts are cut, which never happens
  // for the texts the runtime makes.
  explicit Key(std::string_view text);

  std::string_view text() const { return {bytes_.data(), size_}; }
  bool operator==(const Key& other) const { return text() == other.text(); }

 private:
  std::array<char, 2> bytes_{};
  std::uint8_t size_ = 0;
};

// Keys that give a fixed text rather than a typed character.
enum class NamedKey {
  Enter,
  Space,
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
  F12,
};

Key key_for(NamedKey key);

// Keys that the runtime keeps for itself: they never reach the program's queue. Back returns
// to the read before (or, during an animation, to the read that started it); Skip ends an
// animation at once at the next read. FrameBack and FrameForward pause and show the frame
// before or after the one shown (see frame_control.h).
enum class RuntimeKey {
  ToggleFullscreen,
  TogglePause,
  Slower,
  Faster,
  Back,
  Skip,
  FrameBack,
  FrameForward
};

}  // namespace screen
