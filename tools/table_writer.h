#pragma once
// Writes the generated tables as C++ sources that define the arrays declared in
// screen/glyph_tables.h: cp932_tables.cpp (code points) and font_tables.cpp (the one-byte
// codes' glyph indices, which cells of the grid have glyphs, and the glyph rows). Numbers are
// written in hexadecimal, many to a line, so that the sources stay small and compile quickly.
// With `packed` (the web page's build), the grid's code points and the glyph rows are
// written deflated (packed_table.h), for the page's loader to inflate. Given which glyphs are
// resident (packed builds only), the rows of the others are left out of the source
// (zero there) and written, deflated the same way, into glyphs.bin beside it: the page
// fetches that file and ORs its rows in (kDeferredFontTables).

#include <filesystem>
#include <vector>

#include "table_builder.h"

namespace tools {

// Throws std::runtime_error when a file cannot be written.
void write_glyph_tables(const GlyphTables& tables, const std::filesystem::path& directory,
                        bool packed, const std::vector<bool>& resident = {});

}  // namespace tools
