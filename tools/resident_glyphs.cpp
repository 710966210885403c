/*
 * Gathers the code points of the given texts into one set, then walks the double-byte grid and
 * flags a glyph when its cell lies in a symbol row or its code point is in the set. The flags are
 * indexed like tables.glyphs, so the tables must be fully built before the call.
 */
#include "resident_glyphs.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tools {
namespace {

namespace tables_layout = screen::glyph_tables;

// The grid's rows of symbols, kana, Greek and Cyrillic: lead bytes 0x81 to 0x84.
constexpr std::size_t kSymbolRows = 4;

// The code points of a UTF-8 text; bytes that start no character are passed over.
void add_code_points(const std::string& text, std::set<char32_t>& found) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    // A stray continuation byte, or a character cut off by the end of the text, is stepped over
    // one byte at a time, so the loop below never reads past the end.
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    // For a lead of 0xE3 the mask is 0x7F >> 3 = 0x0F, which leaves 3; the bytes E3 81 82 then
    // give U+3042.
    char32_t code_point =
        length == 1 ? char32_t{lead} : char32_t{lead} & (char32_t{0x7F} >> length);
    for (std::size_t k = 1; k < length; ++k)
      code_point = code_point << 6 | (char32_t{static_cast<unsigned char>(text[i + k])} & 0x3F);
    found.insert(code_point);
    i += length;
  }
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<bool> resident_glyphs(const GlyphTables& tables,
                                  std::span<const std::filesystem::path> texts) {
  std::set<char32_t> found;
  for (const std::filesystem::path& path : texts) add_code_points(read_text(path), found);
  std::vector<bool> resident(tables.glyphs.size(), false);
  // The one-byte codes' glyphs are stored first, so their indices are those below
  // single_glyph_count.
  for (std::size_t glyph = 0; glyph < tables.single_glyph_count; ++glyph) resident[glyph] = true;
  for (std::size_t cell = 0; cell < tables_layout::kGridSize; ++cell) {
    const std::uint16_t glyph = tables.double_glyphs[cell];
    if (glyph == tables_layout::kNone) continue;
    const bool symbol = cell / tables_layout::kTrailCount < kSymbolRows;
    // Cells with the same code point share one glyph index, so a single match is enough to keep
    // the glyph for its duplicates.
    if (symbol || found.contains(tables.double_code_points[cell])) resident[glyph] = true;
  }
  return resident;
}

}  // namespace tools
