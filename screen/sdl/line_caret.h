#pragma once
// Where the caret of a line input is now, as the window can tell from what it is given: the
// read's first caret cell, and the screen's text as the answer's echo grows or shrinks.
//
// The echo is the last text on the caret's row (it follows the prompt, and the runtime
// erases what it leaves behind), so the caret is just after that row's text, counted in
// cells (one per code page 932 byte: two for a double-byte character). It never goes left of
// where the read began, since a prompt's trailing spaces do not show in the text, nor past
// the last column.

#include <string_view>

#include "screen/geometry.h"

namespace screen::sdl {

// `screen_text`: the screen's 25 rows in UTF-8, each ended by a line feed.
CellPosition line_caret(CellPosition read_start, std::string_view screen_text);

}  // namespace screen::sdl
