#include "message_line.h"

#include <cstddef>
#include <utility>

#include "screen/cp932.h"
#include "screen/frontend.h"

namespace screen::web {
namespace {

// The cells a character takes: its code page 932 bytes (the screen shows a character it
// cannot show as one blank cell).
int cells_of(char32_t code_point) {
  const auto encoded = cp932::encode(code_point);
  return encoded ? static_cast<int>(encoded->size()) : 1;
}

bool is_blank(char32_t code_point) {
  return code_point == U' ' || code_point == U'\u3000';
}

}  // namespace

std::string text_from_cell(std::string_view screen_text, CellPosition start) {
  const std::string_view row = text_row(screen_text, start.row);
  std::string out;
  std::size_t kept = 0;  // the length of `out` up to its last character that is not a blank
  int column = 0;
  for (std::size_t pos = 0; pos < row.size();) {
    const auto utf8 = cp932::next_utf8(row, pos);
    if (!utf8) {
      ++pos;
      continue;
    }
    if (column >= start.column) {
      out.append(row.substr(pos, utf8->length));
      if (!is_blank(utf8->code_point)) kept = out.size();
    }
    column += cells_of(utf8->code_point);
    pos += utf8->length;
  }
  out.resize(kept);
  return out;
}

std::optional<std::string> MessageLine::changed(std::string_view screen_text) {
  std::string message = text_from_cell(screen_text, start_);
  if (message == shown_) return std::nullopt;
  shown_ = std::move(message);
  if (prompt_ && shown_.starts_with(*prompt_)) return std::nullopt;
  told_ = true;
  return shown_;
}

std::optional<std::string> MessageLine::read_started(bool line) {
  const bool again = line && !told_;
  told_ = false;
  prompt_ = line ? std::optional<std::string>(shown_) : std::nullopt;
  if (again) return shown_;
  return std::nullopt;
}

}  // namespace screen::web
