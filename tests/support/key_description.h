#pragma once
// A key as a failing test shows it: "key 00 48" for the bytes 0x00 0x48.

#include <cstdio>
#include <string>

#include "screen/key.h"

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

}  // namespace kikaku_test
