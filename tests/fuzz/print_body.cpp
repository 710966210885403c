// locate and print on the runtime's text layer, then the screen composed. The input is a
// sequence of commands: a column byte, a row byte, a flags byte (bit 0: ending 2 rather than
// 0; bits 1-7: the length of the text, 127 for the rest of the input), then the text. After
// every print the layer must hold whole characters (each trail cell right after a lead cell
// of the same row, and the other way round) with the cursor on the layer; composing reads
// the glyph of every cell, whatever bytes it holds.

#include <algorithm>
#include <climits>
#include <memory>

#include "fuzz_bodies.h"
#include "screen/cp932.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "support/no_input_frontend.h"

namespace kikaku_fuzz {
namespace {

using screen::TextLayer;
using Kind = TextLayer::CellKind;

// A position from one byte: small values as they are (on the layer and just off it), the
// others spread over the whole range of int.
int position(std::uint8_t b) {
  const int v = static_cast<std::int8_t>(b);
  if (v == INT8_MIN) return INT_MIN;
  if (v == INT8_MAX) return INT_MAX;
  return v > -100 && v < 100 ? v : v * (1 << 24);
}

std::string at(int column, int row) {
  return " at column " + std::to_string(column) + ", row " + std::to_string(row);
}

// What is wrong with a cell, or nullptr.
const char* broken_cell(const TextLayer& text, int column, int row) {
  const TextLayer::Cell& cell = text.cell(column, row);
  if (cell.colour > 15) return "a cell colour out of the palette";
  switch (cell.kind) {
    case Kind::Lead:
      if (!screen::cp932::is_lead(cell.byte)) return "a lead cell without a lead byte";
      if (column + 1 == screen::kColumns || text.cell(column + 1, row).kind != Kind::Trail) {
        return "a lead cell without its trail";
      }
      return nullptr;
    case Kind::Trail:
      if (!screen::cp932::is_trail(cell.byte)) return "a trail cell without a trail byte";
      if (column == 0 || text.cell(column - 1, row).kind != Kind::Lead) {
        return "a trail cell without its lead";
      }
      return nullptr;
    case Kind::Single:
      if (cell.byte < 0x20 || cell.byte == 0x7F || screen::cp932::is_lead(cell.byte)) {
        return "a single cell shows a control or lead byte";
      }
      return nullptr;
    case Kind::Wide:
      if (column + 1 == screen::kColumns || text.cell(column + 1, row).kind != Kind::WideEnd) {
        return "a wide cell without its end";
      }
      return nullptr;
    case Kind::WideEnd:
      if (column == 0 || text.cell(column - 1, row).kind != Kind::Wide) {
        return "a wide cell's end without its start";
      }
      return nullptr;
    case Kind::Narrow:
    case Kind::Blank:
      return nullptr;
  }
  return nullptr;
}

void check_rows(const TextLayer& text, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      if (const char* what = broken_cell(text, column, row)) {
        throw FuzzFailure(what + at(column, row));
      }
    }
  }
}

void check_cursor(const TextLayer& text) {
  const TextLayer::Position cursor = text.cursor();
  if (cursor.column < 0 || cursor.column >= screen::kColumns || cursor.row < 0 ||
      cursor.row >= screen::kRows) {
    throw FuzzFailure("the cursor left the layer" + at(cursor.column, cursor.row));
  }
}

bool plain_ascii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

void print_body(Input input) {
  kikaku_test::NoInputFrontend frontend;
  const auto runtime = std::make_unique<screen::Runtime>(frontend);
  for (std::size_t pos = 0; pos + 3 <= input.size();) {
    const int column = position(input[pos]);
    const int row = position(input[pos + 1]);
    const std::uint8_t flags = input[pos + 2];
    pos += 3;
    const std::size_t length = flags >> 1U;
    const std::size_t wanted = length == 127 ? input.size() : length;
    const std::string_view text = as_text(input.subspan(pos, std::min(wanted, input.size() - pos)));
    pos += text.size();

    runtime->locate(column, row);
    const TextLayer::Position start = runtime->screen().text().cursor();
    runtime->print(text, (flags & 1) != 0 ? 2 : 0);
    // A print changes the rows from its start to where the cursor ends: check those.
    const TextLayer& layer = runtime->screen().text();
    check_cursor(layer);
    check_rows(layer, start.row, layer.cursor().row);
    // A plain text that fits on its row shows as it is.
    if (plain_ascii(text) && start.column + static_cast<int>(text.size()) <= screen::kColumns) {
      const std::string shown =
          runtime->screen().text().row_text(start.row, start.column, static_cast<int>(text.size()));
      if (shown != text) {
        throw FuzzFailure("a plain text does not show as written" + at(start.column, start.row));
      }
    }
  }
  check_rows(runtime->screen().text(), 0, screen::kRows - 1);
  static const auto frame = std::make_unique<screen::Frame>();
  runtime->screen().compose(*frame);
}

}  // namespace kikaku_fuzz
