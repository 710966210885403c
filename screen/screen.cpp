#include "screen.h"

#include <array>
#include <cstring>

#include "font.h"
#include "palette.h"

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

void draw_glyph(Frame& frame, const font::Glyph& glyph, int column, int row, Rgb colour) {
  const int left = column * kCellWidth;
  const int top = row * kCellHeight;
  for (int gy = 0; gy < kCellHeight; ++gy) {
    const std::uint16_t bits = glyph.rows[gy];
    for (int gx = 0; gx < glyph.width && left + gx < kWidth; ++gx) {
      if (bits & (0x8000u >> gx)) put_pixel(frame, left + gx, top + gy, colour);
    }
  }
}

std::optional<font::Glyph> glyph_at(const TextLayer& text, int column, int row) {
  const TextLayer::Cell& cell = text.cell(column, row);
  switch (cell.kind) {
    case TextLayer::CellKind::Single:
      return font::single(cell.byte);
    case TextLayer::CellKind::Lead:
      if (column + 1 < kColumns && text.cell(column + 1, row).kind == TextLayer::CellKind::Trail) {
        return font::double_byte(cell.byte, text.cell(column + 1, row).byte);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void draw_caret(Frame& frame, TextLayer::Position cell, Rgb colour) {
  if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows) return;
  const int top = cell.row * kCellHeight;
  for (int y = top + kCellHeight - 2; y < top + kCellHeight; ++y) {
    for (int x = cell.column * kCellWidth; x < (cell.column + 1) * kCellWidth; ++x) {
      put_pixel(frame, x, y, colour);
    }
  }
}

}  // namespace

void Screen::compose(Frame& frame) const {
  // The drawing through the palette, four bytes a pixel: the hot part of every
  // frame a window presents.
  static const auto kRgba = [] {
    std::array<std::array<std::uint8_t, Frame::kBytesPerPixel>, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b, 0xFF};
    return table;
  }();
  const std::uint8_t* in = drawing_.data();
  std::uint8_t* out = frame.rgba.data();
  for (std::size_t i = 0; i < Framebuffer::kPixels; ++i, out += Frame::kBytesPerPixel) {
    std::memcpy(out, kRgba[in[i] & 0x0F].data(), Frame::kBytesPerPixel);
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (const auto glyph = glyph_at(text_, column, row)) {
        draw_glyph(frame, *glyph, column, row, kPalette[text_.cell(column, row).colour & 0x0F]);
      }
    }
  }
  if (const auto caret = text_.caret()) draw_caret(frame, *caret, kPalette[text_.colour() & 0x0F]);
}

}  // namespace screen
