#pragma once
// The lesson in words, for the page: the English of its messages, and what its picture
// shows as each message is told (the sheet, its size, what the animation just showed), in
// Japanese and English, for those who cannot see the picture. It follows the lesson's
// course from its messages alone: each "用紙の半分です。" begins the lesson of the next
// sheet, and the one after the final menu begins again with A3.

#include <string>
#include <string_view>

#include "screen/web/page_guide.h"

namespace app {

// The English of a message (UTF-8), or "" for one the lesson never writes.
std::string english(std::string_view message);

class LessonWords {
 public:
  // What the picture shows as `message` (UTF-8) is told; each message told, in order.
  screen::web::Description describe(std::string_view message);

 private:
  int lesson_ = 0;          // the lessons since the start or the last restart: 1 for A3
  bool restarting_ = true;  // the next lesson is the first sheet's
};

}  // namespace app
