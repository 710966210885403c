#pragma once
// The embedded glyphs of texts written in UTF-8: the Latin, Greek and Cyrillic blocks and
// every character of every catalog, from GNU Unifont (its Japanese variant first), generated
// at build time. A character takes one cell, or two where it is wide (East Asian Width), as
// code page 932's double-byte characters do. A character without a glyph shows the
// replacement glyph in one cell.

#include <cstdint>

#include "font.h"

namespace screen::unicode_font {

// The glyph of `code_point`: 8 pixels wide for a one-cell character, 16 for a wide one.
struct Found {
  font::Glyph glyph;
  bool replaced;  // no glyph covers the character: this is the replacement glyph
};
Found glyph(char32_t code_point);

// The cells `code_point` takes: 2 for a wide character with a glyph, else 1.
int cells(char32_t code_point);

}  // namespace screen::unicode_font
