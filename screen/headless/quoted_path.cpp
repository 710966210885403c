/*
 * Builds the quoted form byte by byte.
 */
#include "quoted_path.h"

#include <cstdio>

namespace screen::headless {

std::string quoted_path(const std::filesystem::path& path) {
  const std::string& name = path.native();
  std::string out = "\"";
  for (const char c : name) {
    // Where char is signed, a byte from 0x80 up would compare below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      // Four characters and the terminating null: a line feed becomes \x0a.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace screen::headless
