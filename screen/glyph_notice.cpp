#include "glyph_notice.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cp932.h"

namespace screen {
namespace {

// "“ก” (U+0E01)": the character itself, and its code point for a terminal without it.
void append_named(std::string& out, char32_t code_point) {
  std::array<char, 16> number{};
  std::snprintf(number.data(), number.size(), "U+%04X", static_cast<unsigned>(code_point));
  out += "\u201C";
  cp932::append_utf8(out, code_point);
  out += "\u201D (";
  out += number.data();
  out += ')';
}

}  // namespace

std::string GlyphNotice::take(std::span<const char32_t> missing) {
  std::string out;
  for (const char32_t code_point : missing) {
    if (std::find(named_.begin(), named_.end(), code_point) != named_.end()) continue;
    named_.push_back(code_point);
    out += out.empty() ? "no glyph for " : ", ";
    append_named(out, code_point);
  }
  return out;
}

}  // namespace screen
