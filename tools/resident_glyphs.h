#pragma once
// Which glyphs of the font the web page's program holds from its start: every one-byte
// code's, every glyph of the grid's symbol rows (lead bytes 0x81 to 0x84: punctuation,
// full-width letters and digits, kana, Greek, Cyrillic, box drawing), and the glyph of every
// character that the given texts hold (the catalogs, the lesson's and the runtime's sources,
// read as UTF-8). The others follow in a file of their own, which the page fetches beside
// the program and hands it after the first picture.

#include <filesystem>
#include <span>
#include <vector>

#include "table_builder.h"

namespace tools {

// One flag for each of tables.glyphs. Throws std::runtime_error when a text cannot be read.
std::vector<bool> resident_glyphs(const GlyphTables& tables,
                                  std::span<const std::filesystem::path> texts);

}  // namespace tools
