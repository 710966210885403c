#pragma once
// The lesson in words, for the page: the English of its messages, and what its picture
// shows as each message is told (the sheet, its size, what the animation just showed), in
// Japanese and English, for those who cannot see the picture. The sheet comes from the step
// the message is told at, so that the words are those of a plain run there however the step
// was reached (Back, a chosen step, a link, a reload). The lesson draws exact halves; where
// the standard's size (rounded down to whole millimetres) differs, the words say both.

#include <string>
#include <string_view>

#include "screen/web/page_guide.h"

namespace app {

// The English of a message (UTF-8), or "" for one the lesson never writes.
std::string english(std::string_view message);

// What the picture shows as `message` (UTF-8) is told at step `at` (the read that shows it;
// empty while the lesson runs between reads), come from step `from` (the read before it in
// the lesson's own course; empty at a run's start and after a jump).
screen::web::Description describe(std::string_view message, std::string_view at,
                                  std::string_view from);

}  // namespace app
