#pragma once
// The text layer over the drawing: 80 x 25 cells, each holding one byte of a code page 932
// text, or a character of a UTF-8 text, and the colour it was written in. A double-byte
// character takes two cells (its lead byte, then its trail byte), as a wide character of a
// UTF-8 text does; writing over either half blanks the other. A blank cell lets the drawing
// show through. Every cell whose look changes (its character, its colour, the caret under
// it) is marked as changed.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "change_map.h"
#include "geometry.h"
#include "text_encoding.h"

namespace screen {

class TextLayer {
 public:
  // Single, Lead and Trail hold code page 932 bytes; Narrow, Wide and WideEnd a character of
  // a UTF-8 text (one cell, or the two halves of a wide one).
  enum class CellKind : std::uint8_t { Blank, Single, Lead, Trail, Narrow, Wide, WideEnd };
  struct Cell {
    CellKind kind = CellKind::Blank;
    std::uint8_t byte = ' ';
    std::uint8_t colour = 0;
    char32_t code_point = 0;  // of a Narrow, Wide or WideEnd cell
    bool operator==(const Cell&) const = default;
  };
  using Position = CellPosition;

  // Blanks every cell; the cursor goes home. The colour is kept.
  void clear();
  void set_colour(std::uint8_t colour) { colour_ = colour; }
  std::uint8_t colour() const { return colour_; }

  // Moves the cursor; positions outside the layer are clamped to it.
  void locate(int column, int row);
  Position cursor() const { return cursor_; }
  // Whether the last write ran past the last row (and the rest of it was cut).
  bool cut() const { return cut_; }

  // Writes `text` at the cursor, moving it on. Past column 79 the text goes on at column 0 of
  // the next row (a double-byte character is never split over two rows); past row 24 it is
  // cut. Control bytes, and bytes that do not form a character, become blank cells.
  void write(std::string_view text);
  // The same for a UTF-8 text: a wide character takes two cells. Control characters and
  // malformed UTF-8 become blank cells.
  void write_utf8(std::string_view text);
  // Moves the cursor to column 0 of the next row.
  void new_line();

  // The steady caret of a line input: shown under the given cell, or hidden.
  void set_caret(std::optional<Position> cell);
  std::optional<Position> caret() const { return caret_; }

  const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
  // The bytes of row `row` from `column` for `count` cells, blanks as spaces, a character of
  // a UTF-8 text in UTF-8 (once, for both halves of a wide one): for tests and for the
  // recorder's checks.
  std::string row_text(int row, int column = 0, int count = kColumns) const;
  // What the layer says, in UTF-8: its 25 rows, each without its trailing blanks and ended
  // by a line feed. The text a screen reader or a caption takes.
  std::string utf8() const;
  // The characters on the layer that no glyph covers (each shows the replacement glyph), each
  // once, in the order of the cells.
  std::vector<char32_t> missing_glyphs() const;

  // The cells whose look changed since the changes were last cleared.
  const ChangeMap& changes() const { return changes_; }
  void clear_changes();
  // Whether a cell's character changed since then (the caret's moves do not count).
  bool text_changed() const { return text_changed_; }

 private:
  static constexpr std::size_t index(int column, int row) {
    return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
  }
  void put(int column, int row, Cell cell);
  void blank(int column, int row);
  void store(int column, int row, Cell cell);
  void advance(int cells);
  // Puts a character of `cells` cells at the cursor, never split over two rows.
  bool place(Cell first, Cell second, int cells);

  std::array<Cell, static_cast<std::size_t>(kColumns) * kRows> cells_{};
  Position cursor_;
  std::uint8_t colour_ = 7;
  std::optional<Position> caret_;
  bool cut_ = false;  // the cursor has run past the last row
  ChangeMap changes_;
  bool text_changed_ = true;
};

}  // namespace screen
