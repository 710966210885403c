#pragma once
// Writes the generated tables as C++ sources that define the arrays declared in
// screen/glyph_tables.h: cp932_tables.cpp (code points) and font_tables.cpp (the one-byte
// codes' glyph indices, which cells of the grid have glyphs, and the glyph rows). Numbers are
// written in hexadecimal, many to a line, so that the sources stay small and compile quickly.
// With `packed` (the web page's build), the grid's code points and the glyph rows are
// written deflated (packed_table.h), for the page's loader to inflate.

#include <filesystem>

#include "table_builder.h"

namespace tools {

// Throws std::runtime_error when a file cannot be written.
void write_glyph_tables(const GlyphTables& tables, const std::filesystem::path& directory,
                        bool packed);

}  // namespace tools
