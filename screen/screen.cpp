#include "screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "font.h"
#include "palette.h"
#include "unicode_font.h"

namespace screen {
namespace {

void put_pixel(Frame& frame, int x, int y, Rgb colour) {
  const auto at = static_cast<std::size_t>(y) * Frame::kPitch +
                  static_cast<std::size_t>(x) * Frame::kBytesPerPixel;
  frame.rgba[at] = colour.r;
  frame.rgba[at + 1] = colour.g;
  frame.rgba[at + 2] = colour.b;
  frame.rgba[at + 3] = 0xFF;
}

// The part of `glyph` from pixel column `offset` that falls in cell `column`, `row`.
void draw_glyph_part(Frame& frame, const font::Glyph& glyph, std::uint8_t colour, int column,
                     int row, int offset) {
  const Rgb rgb = kPalette[colour & 0x0F];
  const int left = column * kCellWidth;
  const int top = row * kCellHeight;
  const int end = std::min(glyph.width, offset + kCellWidth);
  for (int gy = 0; gy < kCellHeight; ++gy) {
    const std::uint16_t bits = glyph.rows[gy];
    for (int gx = offset; gx < end; ++gx) {
      if (bits & (0x8000u >> gx)) put_pixel(frame, left + gx - offset, top + gy, rgb);
    }
  }
}

// The drawing through the palette two pixels at a time, the cost of composing being mostly
// here: entry `first | second << 4` holds the RGBA bytes of both.
using PixelPair = std::array<std::uint8_t, 2 * Frame::kBytesPerPixel>;
constexpr std::array<PixelPair, 256> make_pair_table() {
  std::array<PixelPair, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Rgb& first = kPalette[i & 0x0F];
    const Rgb& second = kPalette[i >> 4];
    table[i] = {first.r, first.g, first.b, 0xFF, second.r, second.g, second.b, 0xFF};
  }
  return table;
}
constexpr std::array<PixelPair, 256> kPixelPairs = make_pair_table();

void draw_pixels(Frame& frame, const std::uint8_t* drawing, int x, int y, int width) {
  const std::size_t first = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
  const std::size_t end = first + static_cast<std::size_t>(width);
  std::uint8_t* out = frame.rgba.data() + first * Frame::kBytesPerPixel;
  std::size_t i = first;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight pixels at a time, their pairs' indices made in one word: byte 2k of
    // `nibbles | nibbles >> 4` is pixel 2k | pixel 2k+1 << 4.
    for (; i + 8 <= end; i += 8, out += 8 * Frame::kBytesPerPixel) {
      std::uint64_t word = 0;
      std::memcpy(&word, drawing + i, sizeof word);
      word &= 0x0F0F0F0F0F0F0F0Fu;
      word |= word >> 4;
      for (int pair = 0; pair < 4; ++pair) {
        std::memcpy(out + pair * 2 * Frame::kBytesPerPixel,
                    kPixelPairs[(word >> (16 * pair)) & 0xFF].data(), 2 * Frame::kBytesPerPixel);
      }
    }
  }
  for (; i + 1 < end; i += 2, out += 2 * Frame::kBytesPerPixel) {
    const std::size_t pair = (drawing[i] & 0x0Fu) | (drawing[i + 1] & 0x0Fu) << 4;
    std::memcpy(out, kPixelPairs[pair].data(), 2 * Frame::kBytesPerPixel);
  }
  if (i < end) std::memcpy(out, kPixelPairs[drawing[i] & 0x0Fu].data(), Frame::kBytesPerPixel);
}

// The glyph pixels that fall in text cell `column`, `row`: a single-byte glyph, or the left
// or right half of a double-byte one.
void draw_cell_glyph(Frame& frame, const TextLayer& text, int column, int row) {
  const TextLayer::Cell& cell = text.cell(column, row);
  std::optional<font::Glyph> glyph;
  int offset = 0;  // of this cell's pixels within the glyph
  if (cell.kind == TextLayer::CellKind::Narrow) {
    glyph = unicode_font::glyph(cell.code_point).glyph;
  } else if (cell.kind == TextLayer::CellKind::Wide && column + 1 < kColumns &&
             text.cell(column + 1, row).kind == TextLayer::CellKind::WideEnd) {
    glyph = unicode_font::glyph(cell.code_point).glyph;
  } else if (cell.kind == TextLayer::CellKind::WideEnd && column > 0 &&
             text.cell(column - 1, row).kind == TextLayer::CellKind::Wide) {
    const TextLayer::Cell& first = text.cell(column - 1, row);
    return draw_glyph_part(frame, unicode_font::glyph(first.code_point).glyph, first.colour, column,
                           row, kCellWidth);
  } else if (cell.kind == TextLayer::CellKind::Single) {
    glyph = font::single(cell.byte);
  } else if (cell.kind == TextLayer::CellKind::Lead && column + 1 < kColumns &&
             text.cell(column + 1, row).kind == TextLayer::CellKind::Trail) {
    glyph = font::double_byte(cell.byte, text.cell(column + 1, row).byte);
  } else if (cell.kind == TextLayer::CellKind::Trail && column > 0 &&
             text.cell(column - 1, row).kind == TextLayer::CellKind::Lead) {
    const TextLayer::Cell& lead = text.cell(column - 1, row);
    glyph = font::double_byte(lead.byte, cell.byte);
    offset = kCellWidth;
    if (glyph) return draw_glyph_part(frame, *glyph, lead.colour, column, row, offset);
  }
  if (glyph) draw_glyph_part(frame, *glyph, cell.colour, column, row, offset);
}

void draw_caret(Frame& frame, TextLayer::Position cell, std::uint8_t colour) {
  const Rgb rgb = kPalette[colour & 0x0F];
  const int top = cell.row * kCellHeight;
  for (int y = top + kCellHeight - 2; y < top + kCellHeight; ++y) {
    for (int x = cell.column * kCellWidth; x < (cell.column + 1) * kCellWidth; ++x) {
      put_pixel(frame, x, y, rgb);
    }
  }
}

// Everything that shows in the cells `first` to `last` (inclusive) of one text row: the
// drawing, the glyphs over it, the caret.
void compose_cells(Frame& frame, const Framebuffer& drawing, const TextLayer& text, int first,
                   int last, int row) {
  const int x = first * kCellWidth;
  const int width = (last - first + 1) * kCellWidth;
  for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y)
    draw_pixels(frame, drawing.data(), x, y, width);
  for (int column = first; column <= last; ++column) {
    draw_cell_glyph(frame, text, column, row);
    if (text.caret() == TextLayer::Position{column, row})
      draw_caret(frame, {column, row}, text.colour());
  }
}

}  // namespace

void Screen::compose(Frame& frame) const {
  // The whole drawing row by row, then the text cells over it: the fast path of a full frame.
  for (int y = 0; y < kHeight; ++y) draw_pixels(frame, drawing_.data(), 0, y, kWidth);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) draw_cell_glyph(frame, text_, column, row);
  }
  if (const auto caret = text_.caret(); caret && caret->column >= 0 && caret->column < kColumns &&
                                        caret->row >= 0 && caret->row < kRows) {
    draw_caret(frame, *caret, text_.colour());
  }
}

std::vector<Rect> Screen::compose_changes(Frame& frame) {
  ChangeMap changes = drawing_.changes();
  changes.add(text_.changes());
  // The cells whose pixels composing changed (a new map starts with every cell marked).
  ChangeMap differing;
  differing.clear();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!changes.marked({column, row})) continue;
      int last = column;
      while (last + 1 < kColumns && changes.marked({last + 1, row})) ++last;
      keep_cells(frame, column, last, row);
      compose_cells(frame, drawing_, text_, column, last, row);
      mark_differing_cells(frame, column, last, row, differing);
      column = last;
    }
  }
  drawing_.clear_changes();
  text_.clear_changes();
  return differing.rects();
}

namespace {

// Where pixel row `y` of text cell `column`, `row` starts in a frame's bytes.
std::size_t cell_row_offset(int column, int row, int y) {
  return static_cast<std::size_t>(row * kCellHeight + y) * Frame::kPitch +
         static_cast<std::size_t>(column * kCellWidth) * Frame::kBytesPerPixel;
}

}  // namespace

// The cells' pixels as they were, in before_: composing writes over these very lines of the
// frame, so reading them first costs little more than the writes.
void Screen::keep_cells(const Frame& frame, int first, int last, int row) {
  const auto bytes =
      static_cast<std::size_t>((last - first + 1) * kCellWidth) * Frame::kBytesPerPixel;
  for (int y = 0; y < kCellHeight; ++y) {
    std::memcpy(before_.data() + static_cast<std::size_t>(y) * Frame::kPitch,
                frame.rgba.data() + cell_row_offset(first, row, y), bytes);
  }
}

// Marks in `differing` the cells `first` to `last` of `row` whose pixels are not as kept.
void Screen::mark_differing_cells(const Frame& frame, int first, int last, int row,
                                  ChangeMap& differing) const {
  constexpr auto kCellBytes = static_cast<std::size_t>(kCellWidth) * Frame::kBytesPerPixel;
  for (int column = first; column <= last; ++column) {
    const auto x = static_cast<std::size_t>(column - first) * kCellBytes;
    for (int y = 0; y < kCellHeight; ++y) {
      if (std::memcmp(before_.data() + static_cast<std::size_t>(y) * Frame::kPitch + x,
                      frame.rgba.data() + cell_row_offset(column, row, y), kCellBytes) != 0) {
        differing.mark_cell({column, row});
        break;
      }
    }
  }
}

}  // namespace screen
