/*
 * Lays code page 932 or UTF-8 text out on a grid of cells and records what changed. write() and
 * write_utf8() split a text into characters and place them at a shared cursor through put(), which
 * first blanks the other half of a pair it breaks, and store(), which compares the old and new
 * cell. Running past the last row sets cut_, and both writers then place nothing until locate() or
 * clear() resets it.
 */
#include "text_layer.h"

#include <algorithm>
#include <string>

#include "cp932.h"
#include "unicode_font.h"

namespace screen {
namespace {

bool is_control(std::uint8_t b) {
  return b < 0x20 || b == 0x7F;
}

// Code points 0x80 to 0x9F are controls in Unicode, whereas many of those byte values begin a code
// page 932 pair, so the byte version lets them pass.
bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool opens_pair(TextLayer::CellKind kind) {
  return kind == TextLayer::CellKind::Lead || kind == TextLayer::CellKind::Wide;
}
bool closes_pair(TextLayer::CellKind kind) {
  return kind == TextLayer::CellKind::Trail || kind == TextLayer::CellKind::WideEnd;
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
  // Both the cell the caret leaves and the one it enters change their look. A position outside the
  // grid is kept but marks nothing.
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
  // The text is the cells' characters: a code page byte, or a character of the Unicode
  // font. Their colour changes only their look (a blank cell shows nothing whatever it is).
  if (old.kind != cell.kind || old.byte != cell.byte || old.code_point != cell.code_point) {
    text_changed_ = true;
  }
  old = cell;
  changes_.mark_cell({column, row});
}

void TextLayer::blank(int column, int row) {
  store(column, row, Cell{});
}

void TextLayer::put(int column, int row, Cell cell) {
  // A double-byte character lives in two cells: overwriting one half blanks the other.
  const Cell& old = cells_[index(column, row)];
  // With a pair in columns 4 and 5, a write to column 5 finds the closing half and blanks column
  // 4. The neighbour's kind is checked so that only a matching half is blanked.
  if (opens_pair(old.kind) && column + 1 < kColumns &&
      closes_pair(cells_[index(column + 1, row)].kind)) {
    blank(column + 1, row);
  } else if (closes_pair(old.kind) && column > 0 &&
             opens_pair(cells_[index(column - 1, row)].kind)) {
    blank(column - 1, row);
  }
  store(column, row, cell);
}

void TextLayer::advance(int cells) {
  cursor_.column += cells;
  // A pair never starts in column 79, so the column is at most 80 here and one wrap is enough.
  if (cursor_.column >= kColumns) {
    cursor_.column -= kColumns;
    new_line();
  }
}

void TextLayer::new_line() {
  cursor_.column = 0;
  if (++cursor_.row >= kRows) {
    // The layer does not scroll: the cursor returns to the start of the last row, and cut_ keeps
    // the writers from overwriting it.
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
      // On the last row new_line() leaves the cursor at column 0, where the pair would overwrite
      // text already there.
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
    // Only one byte is consumed, so after a lead byte without its trail byte the next one is
    // judged by itself: 0x81 0x20 gives a blank cell, then a space.
    ++pos;
  }
}

bool TextLayer::place(Cell first, Cell second, int cells) {
  if (cells == 2) {
    if (cursor_.column == kColumns - 1) new_line();
    if (cut_) return false;
  }
  put(cursor_.column, cursor_.row, first);
  if (cells == 2) put(cursor_.column + 1, cursor_.row, second);
  advance(cells);
  return true;
}

void TextLayer::write_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size() && !cut_;) {
    const std::optional<cp932::Utf8Char> character = cp932::next_utf8(text, pos);
    if (!character || is_control(character->code_point)) {
      place(Cell{CellKind::Blank, ' ', colour_}, {}, 1);
      // A control character is skipped whole (U+0085, two bytes, gives one blank); malformed input
      // is skipped byte by byte, so decoding is tried again at the next byte.
      pos += character ? character->length : 1;
      continue;
    }
    const char32_t c = character->code_point;
    const int cells = unicode_font::cells(c);
    if (!place({cells == 2 ? CellKind::Wide : CellKind::Narrow, ' ', colour_, c},
               {CellKind::WideEnd, ' ', colour_, c}, cells)) {
      return;
    }
    pos += character->length;
  }
}

std::string TextLayer::row_text(int row, int column, int count) const {
  std::string out;
  for (int c = column; c < std::min(column + count, kColumns); ++c) {
    const Cell& cell = cells_[index(c, row)];
    // A wide character is given by its left half alone, so a range starting on its right half
    // leaves it out. Lead and trail bytes are added separately, and a range may cut such a pair.
    if (cell.kind == CellKind::Narrow || cell.kind == CellKind::Wide) {
      cp932::append_utf8(out, cell.code_point);
    } else if (cell.kind != CellKind::WideEnd) {
      out += cell.kind == CellKind::Blank ? ' ' : static_cast<char>(cell.byte);
    }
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
      } else if (cell.kind == CellKind::Narrow || cell.kind == CellKind::Wide) {
        code_point = cell.code_point;
      } else if (cell.kind == CellKind::Trail || cell.kind == CellKind::WideEnd) {
        continue;
      }
      if (code_point && *code_point != U' ') {
        cp932::append_utf8(out, *code_point);
        end = out.size();
      } else {
        out += ' ';
      }
    }
    // A row of AB and 78 blank cells has grown by 80 bytes, but `end` stopped after B: the 78
    // spaces go, while blanks between characters stay.
    out.resize(end);
    out += '\n';
  }
  return out;
}

std::vector<char32_t> TextLayer::missing_glyphs() const {
  std::vector<char32_t> out;
  for (const Cell& cell : cells_) {
    // unicode_font::cells() gives 1 for a character without a glyph, so it is stored as Narrow and
    // the other kinds need no lookup.
    if (cell.kind != CellKind::Narrow || !unicode_font::glyph(cell.code_point).replaced) continue;
    if (std::find(out.begin(), out.end(), cell.code_point) == out.end()) {
      out.push_back(cell.code_point);
    }
  }
  return out;
}

}  // namespace screen
