#include "line_caret.h"

#include <algorithm>

#include "screen/cp932.h"

namespace screen::sdl {
namespace {

// Row `row` of the text, without its line feed; empty past the last row.
std::string_view text_row(std::string_view text, int row) {
  for (; row > 0; --row) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

CellPosition line_caret(CellPosition read_start, std::string_view screen_text) {
  const auto end = static_cast<int>(cp932::from_utf8(text_row(screen_text, read_start.row)).size());
  return {std::min(std::max(read_start.column, end), kColumns - 1), read_start.row};
}

}  // namespace screen::sdl
