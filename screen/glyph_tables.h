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
#include <span>

#include "screen/packed_table.h"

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

// The code of a double-byte cell: lead * 256 + trail.
constexpr std::uint16_t grid_code(std::size_t index) {
  const std::size_t row = index / kTrailCount;
  const std::size_t column = index % kTrailCount;
  const std::size_t lead = row < 31 ? 0x81 + row : 0xE0 + row - 31;
  const std::size_t trail = column < 63 ? 0x40 + column : 0x80 + column - 63;
  return static_cast<std::uint16_t>(lead * 256 + trail);
}

// Of two codes that decode to the same code point, whether the code page encodes it as `a`
// rather than `b`: the lower code, except that NEC's selection of IBM's extensions (lead bytes
// 0xED and 0xEE) gives way to any other code. A one-byte code is its byte, a double-byte code
// lead * 256 + trail. The encoder keeps no table of its own: it applies this rule to the
// decoding tables, and the generator checks the rule against the C library's converter.
constexpr bool encodes_as(std::uint16_t a, std::uint16_t b) {
  const auto nec_selected = [](std::uint16_t code) { return code >= 0xED00 && code <= 0xEEFF; };
  if (nec_selected(a) != nec_selected(b)) return !nec_selected(a);
  return a < b;
}

// Code points (or kNone) and glyph indices (or kNone) of the one-byte codes.
extern const std::array<std::uint16_t, 256> kSingleCodePoints;
extern const std::array<std::uint16_t, 256> kSingleGlyphs;
// Code points (or kNone) of the double-byte grid, and which of its cells have a glyph: bit
// i % 8 of byte i / 8 for cell i.
extern const std::span<const std::uint16_t, kGridSize> kDoubleCodePoints;
extern const std::array<std::uint8_t, kGridSize / 8> kDoubleHasGlyph;

// The glyphs of the one-byte codes come first, kSingleGlyphCount of them; then one glyph for
// each code point of the grid, in the order of its first cell with a glyph (cells of the same
// code point share it). The font derives the grid's glyph indices from this order.
extern const std::size_t kSingleGlyphCount;

// kGlyphCount glyphs of kRowsPerGlyph rows each, bit 15 the leftmost pixel. One-byte glyphs
// use bits 15..8; double-byte glyphs use all 16, or bits 11..4 when the font's glyph is 8
// pixels wide.
extern const std::uint16_t* const kGlyphRows;
extern const std::size_t kGlyphCount;

// The tables of each generated source that the web page's build stores deflated
// (packed_table.h): the grid's code points, and the glyph rows. The native builds store every
// table plain, and these are empty.
extern const std::span<const PackedTable> kPackedCp932Tables;
extern const std::span<const PackedTable> kPackedFontTables;
// The glyph rows that the web page's program does not carry (tools/resident_glyphs.h): their
// deflated bytes (`deflated` is null here, `deflated_size` their size) come in a file of
// their own, glyphs.bin, and are ORed into the rows, whose resident glyphs they leave zero.
// Empty in the native builds.
extern const std::span<const PackedTable> kDeferredFontTables;

}  // namespace screen::glyph_tables
