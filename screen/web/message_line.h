#pragma once
// The screen's text from one cell on: what the page captions and a screen reader reads of
// the line a program writes its messages on. Plain C++ (tested natively).

#include <string>
#include <string_view>

#include "screen/geometry.h"

namespace screen::web {

// The text of row `start.row` of `screen_text` (the screen's 25 rows in UTF-8, each ended
// by a line feed, as FrameUpdate::text has them) from cell `start.column` on, without the
// blanks at its end. A character takes the cells its code page 932 form takes: one or two.
std::string text_from_cell(std::string_view screen_text, CellPosition start);

}  // namespace screen::web
