#include "unicode_font.h"

#include <algorithm>
#include <array>

#include "language_tables.h"

namespace screen::unicode_font {
namespace {

namespace lt = language_tables;

// A box with a question mark, one cell wide: what a character without a glyph shows.
constexpr std::array<std::uint16_t, 16> kReplacement{0x0000, 0x0000, 0xFE00, 0x8200, 0xBA00, 0xAA00,
                                                     0x8A00, 0x9200, 0x9200, 0x8200, 0x9200, 0x8200,
                                                     0xFE00, 0x0000, 0x0000, 0x0000};

// The index of `code_point` in the tables, or the count where it has no glyph.
std::size_t index_of(char32_t code_point) {
  const std::uint32_t* begin = lt::kUnicodeCodePoints;
  const std::uint32_t* end = begin + lt::kUnicodeGlyphCount;
  const std::uint32_t* found = std::lower_bound(begin, end, std::uint32_t{code_point});
  if (found == end || *found != code_point) return lt::kUnicodeGlyphCount;
  return static_cast<std::size_t>(found - begin);
}

}  // namespace

Found glyph(char32_t code_point) {
  const std::size_t at = index_of(code_point);
  if (at == lt::kUnicodeGlyphCount) return {{kReplacement.data(), 8}, true};
  return {{lt::kUnicodeRows + at * 16, lt::kUnicodeCells[at] * 8}, false};
}

int cells(char32_t code_point) {
  const std::size_t at = index_of(code_point);
  return at == lt::kUnicodeGlyphCount ? 1 : lt::kUnicodeCells[at];
}

}  // namespace screen::unicode_font
