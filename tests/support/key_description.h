#pragma once
// Keys and key actions as failing tests show them ("key 00 48" for the bytes 0x00 0x48,
// "runtime Faster", "held", "nothing"), and case names made into stable test names.

#include <cctype>
#include <cstdio>
#include <string>
#include <variant>

#include "screen/key.h"
#include "screen/key_mapping.h"

namespace kikaku_test {

inline std::string describe_key(const screen::Key& key) {
  std::string out = "key";
  for (const char byte : key.text()) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(byte));
    out += hex;
  }
  return out;
}

inline std::string describe_runtime_key(screen::RuntimeKey key) {
  switch (key) {
    case screen::RuntimeKey::ToggleFullscreen:
      return "runtime ToggleFullscreen";
    case screen::RuntimeKey::TogglePause:
      return "runtime TogglePause";
    case screen::RuntimeKey::Slower:
      return "runtime Slower";
    case screen::RuntimeKey::Faster:
      return "runtime Faster";
    case screen::RuntimeKey::Back:
      return "runtime Back";
    case screen::RuntimeKey::Skip:
      return "runtime Skip";
    case screen::RuntimeKey::FrameBack:
      return "runtime FrameBack";
    case screen::RuntimeKey::FrameForward:
      return "runtime FrameForward";
  }
  return "runtime ?";
}

inline std::string describe(const screen::KeyAction& action) {
  if (const auto* key = std::get_if<screen::Key>(&action)) return describe_key(*key);
  if (const auto* own = std::get_if<screen::RuntimeKey>(&action)) return describe_runtime_key(*own);
  if (std::holds_alternative<screen::HeldToggle>(action)) return "held";
  return "nothing";
}

// A case's description as a test name: "held Ctrl+P" becomes "held_Ctrl_P". The same on
// every run, so that a failing case can be named and run alone.
inline std::string test_name(const std::string& description) {
  std::string name;
  for (const char c : description) {
    const bool word = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (word) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

}  // namespace kikaku_test
