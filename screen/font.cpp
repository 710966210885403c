/*
 * Finds the glyph rows for a character code: a one-byte code through a stored index table, a
 * double-byte code through a table built at first use. Both paths end in glyph(), which points
 * into the shared row data, so a Glyph owns nothing.
 */
#include "font.h"

#include <vector>

#include "cp932.h"
#include "glyph_tables.h"

namespace screen::font {
namespace {

namespace gt = glyph_tables;

std::optional<Glyph> glyph(std::uint16_t index, int width) {
  if (index == gt::kNone) return std::nullopt;
  return Glyph{gt::kGlyphRows + std::size_t{index} * gt::kRowsPerGlyph, width};
}

bool has_glyph(std::size_t cell) {
  // One bit for each cell, lowest bit first: cell 10 is bit 2 of byte 1.
  return (gt::kDoubleHasGlyph[cell / 8] >> (cell % 8) & 1) != 0;
}

// The glyph index of every cell of the double-byte grid, in the order glyph_tables.h fixes.
std::vector<std::uint16_t> derive_double_glyphs() {
  std::vector<std::uint16_t> glyphs(gt::kGridSize, gt::kNone);
  std::vector<std::uint16_t> by_code_point(std::size_t{gt::kNone} + 1, gt::kNone);
  auto next = static_cast<std::uint16_t>(gt::kSingleGlyphCount);
  for (std::size_t cell = 0; cell < gt::kGridSize; ++cell) {
    if (!has_glyph(cell)) continue;
    std::uint16_t& index = by_code_point[gt::kDoubleCodePoints[cell]];
    // Cells with the same code point share one glyph, and only the first takes a new index, so the
    // walk must keep the grid's order.
    if (index == gt::kNone) index = next++;
    glyphs[cell] = index;
  }
  return glyphs;
}

std::uint16_t double_glyph(std::size_t cell) {
  static const std::vector<std::uint16_t> glyphs = derive_double_glyphs();
  return glyphs[cell];
}

}  // namespace

std::optional<Glyph> single(std::uint8_t code) {
  return glyph(gt::kSingleGlyphs[code], 8);
}

std::optional<Glyph> double_byte(std::uint8_t lead, std::uint8_t trail) {
  if (!cp932::is_lead(lead) || !cp932::is_trail(trail)) return std::nullopt;
  return glyph(double_glyph(gt::grid_index(lead, trail)), 16);
}

}  // namespace screen::font
