#pragma once
// Reads a GNU Unifont .hex file: one glyph a line, "CODEPOINT:BITMAP" in hexadecimal, the
// bitmap 16 rows of 8 pixels (32 digits) or of 16 pixels (64 digits), top row first, the
// leftmost pixel the highest bit.

#include <array>
#include <cstdint>
#include <filesystem>
#include <unordered_map>

namespace tools {

struct FontGlyph {
  // Sixteen rows, the leftmost pixel in bit 15 whatever the width: an 8-pixel glyph uses
  // bits 15..8.
  std::array<std::uint16_t, 16> rows{};
  int width = 8;  // 8 or 16 pixels
};

using Font = std::unordered_map<char32_t, FontGlyph>;

// Throws std::runtime_error naming the file and line for a file that cannot be read or a
// line that is not a glyph.
Font read_unifont_hex(const std::filesystem::path& path);

}  // namespace tools
