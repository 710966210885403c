#include "font.h"

#include "cp932.h"
#include "glyph_tables.h"

namespace screen::font {
namespace {

namespace gt = glyph_tables;

std::optional<Glyph> glyph(std::uint16_t index, int width) {
  if (index == gt::kNone) return std::nullopt;
  return Glyph{gt::kGlyphRows + std::size_t{index} * gt::kRowsPerGlyph, width};
}

}  // namespace

std::optional<Glyph> single(std::uint8_t code) {
  return glyph(gt::kSingleGlyphs[code], 8);
}

std::optional<Glyph> double_byte(std::uint8_t lead, std::uint8_t trail) {
  if (!cp932::is_lead(lead) || !cp932::is_trail(trail)) return std::nullopt;
  return glyph(gt::kDoubleGlyphs[gt::grid_index(lead, trail)], 16);
}

}  // namespace screen::font
