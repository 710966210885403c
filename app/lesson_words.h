#pragma once
// The lesson in words, for the page: the English (or Japanese) of its messages, and what its
// picture shows as each message is told (the sheet, its size, what the animation just
// showed), in Japanese and in English or the lesson's language (from the catalogs), for those who
// cannot see the picture. The sheet comes from the step the message is told at, so that the words
// are those of a plain run there however the step was reached (Back, a chosen step, a link, a
// reload). The lesson draws exact halves; where the standard's size (rounded down to whole
// millimetres) differs, the words say both.

#include <string>
#include <string_view>

#include "screen/web/page_guide.h"

namespace app {

// The English of a Japanese message (UTF-8), or "" for one the lesson never writes.
std::string english(std::string_view message);

// The Japanese of a message (UTF-8) that the lesson shows in its language: the message
// itself in Japanese, the source text of a catalog's (with what was typed at a menu), or ""
// for one the lesson never writes.
std::string japanese(std::string_view message);

// What the picture shows as `message` (UTF-8) is told at step `at` (the read that shows it;
// empty while the lesson runs between reads), come from step `from` (the read before it in
// the lesson's own course; empty at a run's start and after a jump). Its `english` is in
// English beside the Japanese lesson, else in the lesson's language.
screen::web::Description describe(std::string_view message, std::string_view at,
                                  std::string_view from);

}  // namespace app
