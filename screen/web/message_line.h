#pragma once
// The screen's text from one cell on: what the page captions and a screen reader reads of
// the line a program writes its messages on, and which of its changes the page tells (its
// caption is a live region: each message is heard once). Plain C++ (tested natively).

#include <optional>
#include <string>
#include <string_view>

#include "screen/geometry.h"

namespace screen::web {

// The text of row `start.row` of `screen_text` (the screen's 25 rows in UTF-8, each ended
// by a line feed, as FrameUpdate::text has them) from cell `start.column` on, without the
// blanks at its end. A character takes the cells its code page 932 form takes: one or two.
std::string text_from_cell(std::string_view screen_text, CellPosition start);

// The messages of a message line to tell, as the screen's text changes and reads begin:
// every new message once, never the echo of what is typed at a line read (the message line
// as the read began, followed by more), and a line read that asks the same again (a menu
// that got no answer it takes) once more.
class MessageLine {
 public:
  explicit MessageLine(CellPosition start) : start_(start) {}

  // The screen's text changed (FrameUpdate::text): the message line's text to tell, or
  // nothing when it is unchanged or an echo.
  std::optional<std::string> changed(std::string_view screen_text);
  // A read began, `line` when it is a line read: the message to tell again when nothing was
  // told since the read before.
  std::optional<std::string> read_started(bool line);

 private:
  CellPosition start_;
  std::string shown_;                  // the message line as the screen has it
  std::optional<std::string> prompt_;  // at a line read, the message line as it began
  bool told_ = false;                  // told a message since the last read began
};

}  // namespace screen::web
