#pragma once
// Builds the text library's tables (layout in screen/glyph_tables.h) from the converter and
// the font: which code point every code of code page 932 stands for and the glyph it shows.
// The encoder derives its table from these (glyph_tables::encodes_as); the builder checks
// that it chooses among duplicates as the converter does.
//
// Glyph rules: a one-byte code takes its code point's 8-pixel glyph; the font's 16-pixel
// glyphs for one-byte codes are the pictures of control characters, which show as blank
// cells, so such codes get no glyph rather than half a picture. A double-byte code takes its
// 16-pixel glyph, or its 8-pixel glyph moved 4 pixels right to sit in the middle of the
// 16-pixel cell. Each glyph is stored once: a one-byte code's bitmap, a double-byte code's code
// point.

#include <array>
#include <cstdint>
#include <vector>

#include "cp932_converter.h"
#include "screen/glyph_tables.h"
#include "unifont_hex.h"

namespace tools {

struct GlyphTables {
  using Rows = std::array<std::uint16_t, screen::glyph_tables::kRowsPerGlyph>;

  std::array<std::uint16_t, 256> single_code_points{};
  std::array<std::uint16_t, 256> single_glyphs{};
  std::vector<std::uint16_t> double_code_points;  // kGridSize entries
  std::vector<std::uint16_t> double_glyphs;       // kGridSize entries
  std::vector<Rows> glyphs;                       // in the order of screen/glyph_tables.h
  std::size_t single_glyph_count = 0;
};

// Throws std::runtime_error when the converter gives something the layout cannot hold: a
// code point outside the Basic Multilingual Plane, or an encoding that does not decode back
// or that the encoder would not choose.
GlyphTables build_glyph_tables(Cp932Converter& converter, const Font& font);

}  // namespace tools
