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

// The part of `glyph` from pixel column `offset` that falls in cell `column`, `row`, and in
// `clip` (pixels) there.
void draw_glyph_part(Frame& frame, const font::Glyph& glyph, std::uint8_t colour, int column,
                     int row, int offset, const Rect& clip) {
  const Rgb rgb = kPalette[colour & 0x0F];
  const int left = column * kCellWidth;
  const int top = row * kCellHeight;
  const int begin = std::max(offset, clip.x - left + offset);
  const int end = std::min({glyph.width, offset + kCellWidth, clip.x + clip.width - left + offset});
  const int first_row = std::max(0, clip.y - top);
  const int end_row = std::min(kCellHeight, clip.y + clip.height - top);
  for (int gy = first_row; gy < end_row; ++gy) {
    const std::uint16_t bits = glyph.rows[gy];
    for (int gx = begin; gx < end; ++gx) {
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

// The glyph pixels that fall in text cell `column`, `row` (and in `clip` there): a
// single-byte glyph, or the left or right half of a double-byte one.
void draw_cell_glyph(Frame& frame, const TextLayer& text, int column, int row,
                     const Rect& clip = kWholeScreen) {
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
                           row, kCellWidth, clip);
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
    if (glyph) return draw_glyph_part(frame, *glyph, lead.colour, column, row, offset, clip);
  }
  if (glyph) draw_glyph_part(frame, *glyph, cell.colour, column, row, offset, clip);
}

// The caret under `cell`, where it falls in `clip`.
void draw_caret(Frame& frame, TextLayer::Position cell, std::uint8_t colour,
                const Rect& clip = kWholeScreen) {
  const Rgb rgb = kPalette[colour & 0x0F];
  const Rect caret =
      intersect({cell.column * kCellWidth, (cell.row + 1) * kCellHeight - 2, kCellWidth, 2}, clip);
  for (int y = caret.y; y < caret.y + caret.height; ++y) {
    for (int x = caret.x; x < caret.x + caret.width; ++x) put_pixel(frame, x, y, rgb);
  }
}

// Everything that shows in `area`, which lies in one row of text cells: the drawing, the
// glyphs over it, the caret.
void compose_area(Frame& frame, const Framebuffer& drawing, const TextLayer& text,
                  const Rect& area) {
  for (int y = area.y; y < area.y + area.height; ++y)
    draw_pixels(frame, drawing.data(), area.x, y, area.width);
  const int row = area.y / kCellHeight;
  const int last = (area.x + area.width - 1) / kCellWidth;
  for (int column = area.x / kCellWidth; column <= last; ++column) {
    if (text.cell(column, row).kind != TextLayer::CellKind::Blank)
      draw_cell_glyph(frame, text, column, row, area);
    if (text.caret() == TextLayer::Position{column, row})
      draw_caret(frame, {column, row}, text.colour(), area);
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

ComposedChanges Screen::compose_changes(Frame& frame) {
  composed_.add(drawing_.changes());
  composed_.add(text_.changes());
  ComposedChanges out{composed_.rects(), composed_.pixel_rects()};
  composed_.clear();
  for (const Rect& rect : out.pixels) {
    // Band by band of text rows: glyphs and the caret belong to one.
    const int bottom = rect.y + rect.height;
    for (int band = rect.y; band < bottom;) {
      const int end = std::min(bottom, (band / kCellHeight + 1) * kCellHeight);
      compose_area(frame, drawing_, text_, {rect.x, band, rect.width, end - band});
      band = end;
    }
  }
  drawing_.clear_changes();
  text_.clear_changes();
  return out;
}

}  // namespace screen
