#include "text_layer.h"

#include <algorithm>
#include <string>

#include "cp932.h"

namespace screen {
namespace {

bool is_control(std::uint8_t b) {
  return b < 0x20 || b == 0x7F;
}

}  // namespace

void TextLayer::clear() {
  cells_.fill(Cell{});
  cursor_ = {};
  cut_ = false;
  caret_.reset();
  changes_.mark_all();
  text_changed_ = true;
}

void TextLayer::clear_changes() {
  changes_.clear();
  text_changed_ = false;
}

void TextLayer::set_caret(std::optional<Position> cell) {
  if (cell == caret_) return;
  for (const auto& shown : {caret_, cell}) {
    if (shown && shown->column >= 0 && shown->column < kColumns && shown->row >= 0 &&
        shown->row < kRows) {
      changes_.mark_cell(*shown);
    }
  }
  caret_ = cell;
}

void TextLayer::locate(int column, int row) {
  cursor_ = {std::clamp(column, 0, kColumns - 1), std::clamp(row, 0, kRows - 1)};
  cut_ = false;
}

void TextLayer::store(int column, int row, Cell cell) {
  Cell& old = cells_[index(column, row)];
  if (old == cell) return;
  // A blank cell shows nothing whatever its colour; a cell's look changes with its colour.
  if (old.kind != cell.kind || old.byte != cell.byte) text_changed_ = true;
  old = cell;
  changes_.mark_cell({column, row});
}

void TextLayer::blank(int column, int row) {
  store(column, row, Cell{});
}

void TextLayer::put(int column, int row, Cell cell) {
  // A double-byte character lives in two cells: overwriting one half blanks the other.
  const Cell& old = cells_[index(column, row)];
  if (old.kind == CellKind::Lead && column + 1 < kColumns &&
      cells_[index(column + 1, row)].kind == CellKind::Trail) {
    blank(column + 1, row);
  } else if (old.kind == CellKind::Trail && column > 0 &&
             cells_[index(column - 1, row)].kind == CellKind::Lead) {
    blank(column - 1, row);
  }
  store(column, row, cell);
}

void TextLayer::advance(int cells) {
  cursor_.column += cells;
  if (cursor_.column >= kColumns) {
    cursor_.column -= kColumns;
    new_line();
  }
}

void TextLayer::new_line() {
  cursor_.column = 0;
  if (++cursor_.row >= kRows) {
    cursor_.row = kRows - 1;
    cut_ = true;
  }
}

void TextLayer::write(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size() && !cut_;) {
    const auto b = static_cast<std::uint8_t>(text[pos]);
    const bool pair = cp932::is_lead(b) && pos + 1 < text.size() &&
                      cp932::is_trail(static_cast<std::uint8_t>(text[pos + 1]));
    if (pair) {
      // A double-byte character is never split over two rows.
      if (cursor_.column == kColumns - 1) new_line();
      if (cut_) return;
      put(cursor_.column, cursor_.row, {CellKind::Lead, b, colour_});
      put(cursor_.column + 1, cursor_.row,
          {CellKind::Trail, static_cast<std::uint8_t>(text[pos + 1]), colour_});
      advance(2);
      pos += 2;
      continue;
    }
    // Control bytes and bytes that do not form a character take a cell and show nothing.
    const bool shown = !is_control(b) && !cp932::is_lead(b);
    put(cursor_.column, cursor_.row,
        shown ? Cell{CellKind::Single, b, colour_} : Cell{CellKind::Blank, ' ', colour_});
    advance(1);
    ++pos;
  }
}

std::string TextLayer::row_text(int row, int column, int count) const {
  std::string out;
  for (int c = column; c < std::min(column + count, kColumns); ++c) {
    const Cell& cell = cells_[index(c, row)];
    out += cell.kind == CellKind::Blank ? ' ' : static_cast<char>(cell.byte);
  }
  return out;
}

std::string TextLayer::utf8() const {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    const std::size_t start = out.size();
    std::size_t end = start;  // after the last character that is not a blank
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = cells_[index(column, row)];
      std::optional<char32_t> code_point;
      if (cell.kind == CellKind::Single) {
        code_point = cp932::decode_single(cell.byte);
      } else if (cell.kind == CellKind::Lead && column + 1 < kColumns) {
        code_point = cp932::decode_double(cell.byte, cells_[index(column + 1, row)].byte);
      } else if (cell.kind == CellKind::Trail) {
        continue;
      }
      if (code_point && *code_point != U' ') {
        cp932::append_utf8(out, *code_point);
        end = out.size();
      } else {
        out += ' ';
      }
    }
    out.resize(end);
    out += '\n';
  }
  return out;
}

}  // namespace screen
