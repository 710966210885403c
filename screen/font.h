#pragma once
// The embedded glyphs: 8 x 16 for one-byte codes, 16 x 16 for double-byte codes. The data is
// generated at build time from GNU Unifont's Japanese variant, so the program reads no font
// file when it runs.

#include <cstdint>
#include <optional>

namespace screen::font {

// Sixteen rows, top first. Bit 15 of a row is its leftmost pixel; a one-byte glyph uses
// bits 15..8 only. Double-byte codes whose source glyph is only 8 pixels wide come already
// centred in their 16 pixels.
struct Glyph {
  const std::uint16_t* rows;  // 16 entries
  int width;                  // 8 or 16 pixels
};

std::optional<Glyph> single(std::uint8_t code);
std::optional<Glyph> double_byte(std::uint8_t lead, std::uint8_t trail);

}  // namespace screen::font
