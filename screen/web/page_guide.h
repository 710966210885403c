#pragma once
// What only the program knows about its screens, for the page to say: the line it writes its
// messages on, what a message means in English, what the picture shows when a message is
// told (in words, for those who cannot see it), and the answers a line read takes (shown as
// buttons, for those without a keyboard). The frontend stays generic; the entry point fills
// this in.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/geometry.h"
#include "screen/timeline.h"

namespace screen::web {

// One answer of a line read: the text that answers it, and its button's names.
struct Answer {
  std::string text;      // typed as the answer, e.g. "1"
  std::string japanese;  // the button's label (UTF-8), the answer first, e.g. "1 続行する"
  std::string english;   // e.g. "go on"
};

// What the picture shows, in words (UTF-8); empty where the program says nothing.
struct Description {
  std::string japanese;
  std::string english;  // or the program's language, where it shows another
};

struct PageGuide {
  // Where the message line starts: the page captions that row from that cell on.
  CellPosition message_start{0, 0};
  // The English of a message (UTF-8), or "" when there is none. Where the program shows
  // another language than its source's, the message in the source's language: the page
  // shows that first and the message beside it.
  std::function<std::string(std::string_view message)> english;
  // What the picture shows as `message` (UTF-8) is told at step `at` (the read that shows
  // it; empty while the program runs between reads), come from step `from` (the read before
  // it in the program's own course; empty at a run's start and after Back or a step chosen).
  std::function<Description(std::string_view message, std::string_view at, std::string_view from)>
      describe;
  // The answers of the line read with `prompt` (code page 932); none for a free line.
  std::function<std::vector<Answer>(std::string_view prompt)> answers;
  // Whether the program shows its source's language (the message goes first).
  bool source_language = true;
  // The moments of the lesson's path, which the page's timeline shows; none: no timeline, or
  // none measured yet.
  std::shared_ptr<const Timeline> timeline;
  // Measures the timeline where `timeline` is none: called once, at the program's first
  // yield after its first picture, so that the picture does not wait for it. It throws
  // what the run should fail with.
  std::function<std::shared_ptr<const Timeline>()> measure_timeline;
  // A step's words for the timeline's marks (UTF-8, in the language shown).
  std::function<std::string(std::string_view step)> step_words;
};

}  // namespace screen::web
