#pragma once
// The tables the build generates from the C library's code page 932 converter and from GNU
// Unifont's Japanese variant (tools/make_glyph_tables.cpp writes them), read by cp932.cpp and
// font.cpp. This header fixes their layout for both the generator and the readers.
//
// Double-byte codes sit in a dense grid of 60 lead bytes by 188 trail bytes. Every code point
// of code page 932 lies in the Basic Multilingual Plane, so 16 bits hold it. A glyph index
// counts glyphs of 16 rows in kGlyphRows. kNone marks a code without a code point, or a code
// without a glyph.

#include <array>
#include <cstddef>
#include <cstdint>

namespace screen::glyph_tables {

inline constexpr std::uint16_t kNone = 0xFFFF;  // U+FFFF is a noncharacter: never a real entry
inline constexpr std::size_t kRowsPerGlyph = 16;

inline constexpr std::size_t kLeadCount = 60;    // 0x81-0x9F, 0xE0-0xFC
inline constexpr std::size_t kTrailCount = 188;  // 0x40-0x7E, 0x80-0xFC
inline constexpr std::size_t kGridSize = kLeadCount * kTrailCount;

// The position of a double-byte code in the grid. The bytes must pass cp932::is_lead and
// cp932::is_trail.
constexpr std::size_t grid_index(std::uint8_t lead, std::uint8_t trail) {
  const std::size_t row = lead <= 0x9F ? lead - std::size_t{0x81} : lead - std::size_t{0xE0} + 31;
  const std::size_t column =
      trail <= 0x7E ? trail - std::size_t{0x40} : trail - std::size_t{0x80} + 63;
  return row * kTrailCount + column;
}

// One entry of the encoding table, which is sorted by code point. `code` is the byte itself
// for a one-byte code (0x00-0xDF) and lead * 256 + trail for a double-byte code (0x8140 up).
struct Encoding {
  std::uint16_t code_point;
  std::uint16_t code;
};

// Code points (or kNone) and glyph indices (or kNone) of the one-byte codes.
extern const std::array<std::uint16_t, 256> kSingleCodePoints;
extern const std::array<std::uint16_t, 256> kSingleGlyphs;
// Code points (or kNone) and glyph indices (or kNone) of the double-byte grid.
extern const std::array<std::uint16_t, kGridSize> kDoubleCodePoints;
extern const std::array<std::uint16_t, kGridSize> kDoubleGlyphs;

extern const Encoding kEncodings[];
extern const std::size_t kEncodingCount;

// kGlyphCount glyphs of kRowsPerGlyph rows each, bit 15 the leftmost pixel. One-byte glyphs
// use bits 15..8; double-byte glyphs use all 16, or bits 11..4 when the font's glyph is 8
// pixels wide.
extern const std::uint16_t kGlyphRows[];
extern const std::size_t kGlyphCount;

}  // namespace screen::glyph_tables
