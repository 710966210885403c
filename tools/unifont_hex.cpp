/*
 * Turns the text into a code point to glyph map, one line at a time. The parsing helpers report
 * bad input as an empty optional, and the reading loop, which knows the line number, turns that
 * into an exception, so one malformed line discards the whole font.
 */
#include "unifont_hex.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tools {
namespace {

constexpr std::size_t kNarrowDigits = 32;  // 16 rows of 2 hexadecimal digits
constexpr std::size_t kWideDigits = 64;    // 16 rows of 4

// Succeeds only if the entire text is digits: from_chars stops at the first other character,
// leaving ptr short of end, and reports a value too large for T as an error.
template <typename T>
std::optional<T> parse_hex(std::string_view digits) {
  T value{};
  const char* end = digits.data() + digits.size();
  const auto [ptr, error] = std::from_chars(digits.data(), end, value, 16);
  if (digits.empty() || error != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::optional<FontGlyph> parse_bitmap(std::string_view bitmap) {
  if (bitmap.size() != kNarrowDigits && bitmap.size() != kWideDigits) return std::nullopt;
  FontGlyph glyph;
  glyph.width = bitmap.size() == kNarrowDigits ? 8 : 16;
  // 32 / 16 gives 2 digits a row, 64 / 16 gives 4, so a row always fits 16 bits.
  const std::size_t digits_per_row = bitmap.size() / glyph.rows.size();
  for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
    const auto bits = parse_hex<std::uint16_t>(bitmap.substr(row * digits_per_row, digits_per_row));
    if (!bits) return std::nullopt;
    // Moves a narrow row into the high byte: 0x81 becomes 0x8100.
    glyph.rows[row] = static_cast<std::uint16_t>(glyph.width == 8 ? *bits << 8 : *bits);
  }
  return glyph;
}

[[noreturn]] void fail(const std::filesystem::path& path, int line, const std::string& what) {
  throw std::runtime_error(path.string() + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

Font read_unifont_hex(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  Font font;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Blank lines are skipped but still counted, keeping reported line numbers true.
    if (text.empty()) continue;
    const std::string_view view(text);
    const std::size_t colon = view.find(':');
    if (colon == std::string_view::npos) fail(path, line, "no ':' between code point and bitmap");
    const auto code_point = parse_hex<std::uint32_t>(view.substr(0, colon));
    const auto glyph = parse_bitmap(view.substr(colon + 1));
    if (!code_point || *code_point > 0x10FFFF) fail(path, line, "bad code point");
    if (!glyph) fail(path, line, "bitmap is not 32 or 64 hexadecimal digits");
    // A repeated code point replaces the earlier glyph.
    font[static_cast<char32_t>(*code_point)] = *glyph;
  }
  return font;
}

}  // namespace tools
