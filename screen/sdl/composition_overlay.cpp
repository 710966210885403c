/*
 * Rasterises a composition into a small RGBA picture once, at construction. The UTF-8 text is
 * first turned into code page 932 characters of one or two cells; their total width fixes the area
 * and the buffer, which is filled with paper before glyphs and underlines are drawn over it.
 * Drawing coordinates count from the area's corner, so area_ and rgba_ must be set up before set()
 * is called.
 */
#include "composition_overlay.h"

#include <algorithm>
#include <optional>
#include <string>

#include "screen/cp932.h"
#include "screen/font.h"
#include "screen/palette.h"

namespace screen::sdl {
namespace {

// 〓 (GETA MARK), which Japanese type sets for a character it does not have.
constexpr std::uint8_t kPlaceholderLead = 0x81, kPlaceholderTrail = 0xAC;
// White on black, as the page's text input shows a composition.
constexpr Rgb kInk = kPalette[15];
constexpr Rgb kPaper = kPalette[0];
// The underline's rows from the cell's foot: the clause being converted has the thicker one.
constexpr int kUnderline = 1;
constexpr int kClauseUnderline = 2;

bool is_control(char32_t code_point) {
  return code_point < 0x20 || code_point == 0x7F;
}

}  // namespace

CompositionOverlay::CompositionOverlay(std::string_view utf8, int selected, int selected_length,
                                       CellPosition at) {
  const std::vector<Character> shown = characters(utf8, selected, selected_length);
  int cells = 0;
  for (const Character& character : shown) cells += character.cells();
  // Of a composition wider than a row, its end: where the input method's cursor mostly is.
  std::size_t first = 0;
  while (cells > kColumns) cells -= shown[first++].cells();
  // Text that is empty or holds nothing but control characters leaves the overlay as the default
  // constructor makes it.
  if (cells == 0) return;
  // The cell is kept as asked for, even when the area is moved to fit.
  cell_ = at;
  // The trimming above keeps kColumns - cells from going negative, which std::clamp needs; 6 cells
  // asked for at column kColumns - 2 start at kColumns - 6.
  const int column = std::clamp(at.column, 0, kColumns - cells);
  const int row = std::clamp(at.row, 0, kRows - 1);
  area_ = {column * kCellWidth, row * kCellHeight, cells * kCellWidth, kCellHeight};
  rgba_.resize(static_cast<std::size_t>(area_.width * area_.height) * 4);
  for (int y = 0; y < area_.height; ++y) {
    for (int x = 0; x < area_.width; ++x) set(x, y, false);
  }
  int x = 0;
  for (std::size_t i = first; i < shown.size(); ++i) {
    draw(shown[i], x);
    x += shown[i].cells() * kCellWidth;
  }
}

std::vector<CompositionOverlay::Character> CompositionOverlay::characters(std::string_view utf8,
                                                                          int selected,
                                                                          int selected_length) {
  std::vector<Character> out;
  int index = 0;  // of the character, as the input method counts them
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<cp932::Utf8Char> utf8_char = cp932::next_utf8(utf8, pos);
    if (!utf8_char) {
      // Bytes that do not decode are passed over one at a time, so the loop still advances, and
      // they do not count in index.
      ++pos;
      continue;
    }
    pos += utf8_char->length;
    Character character;
    character.selected =
        selected_length > 0 && index >= selected && index - selected < selected_length;
    // Counted before control characters are dropped, so that the clause stays aligned with the
    // input method's numbering.
    ++index;
    if (is_control(utf8_char->code_point)) continue;
    const std::optional<std::string> code = cp932::encode_typed(utf8_char->code_point);
    if (code) {
      character.lead = static_cast<std::uint8_t>((*code)[0]);
      if (code->size() == 2) character.trail = static_cast<std::uint8_t>((*code)[1]);
    } else {
      character.lead = kPlaceholderLead;
      character.trail = kPlaceholderTrail;
    }
    out.push_back(character);
  }
  return out;
}

void CompositionOverlay::draw(const Character& character, int x) {
  const int width = character.cells() * kCellWidth;
  const std::optional<font::Glyph> glyph = character.trail != 0
                                               ? font::double_byte(character.lead, character.trail)
                                               : font::single(character.lead);
  if (glyph) {
    for (int gy = 0; gy < kCellHeight; ++gy) {
      for (int gx = 0; gx < std::min(glyph->width, width); ++gx) {
        // Bit 15 of a glyph row is its leftmost pixel; unset bits leave the paper already there.
        if ((glyph->rows[gy] >> (15 - gx) & 1) != 0) set(x + gx, gy, true);
      }
    }
  }
  const int underline = character.selected ? kClauseUnderline : kUnderline;
  // In a cell 16 pixels high this is row 15, or rows 14 and 15 in the clause, across the full
  // width so that neighbouring underlines meet.
  for (int y = kCellHeight - underline; y < kCellHeight; ++y) {
    for (int gx = 0; gx < width; ++gx) set(x + gx, y, true);
  }
}

void CompositionOverlay::set(int x, int y, bool lit) {
  const Rgb colour = lit ? kInk : kPaper;
  const auto at = static_cast<std::size_t>(y * area_.width + x) * 4;
  rgba_[at] = colour.r;
  rgba_[at + 1] = colour.g;
  rgba_[at + 2] = colour.b;
  rgba_[at + 3] = 0xFF;
}

}  // namespace screen::sdl
