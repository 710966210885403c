// kikaku-web: the lesson in a web page. The page (web/) loads it and lends it a canvas and
// the keyboard. A run ends with the lesson's own end; the canvas keeps the last screen, and
// Enter starts the lesson again (as does a step chosen, or autoplay), for as long as the page
// is open; a language chosen on the page starts it again at once in that language, at the
// step it was at. The page captions the
// lesson's message line in Japanese and English (or in the language the page chose, with its
// Japanese), says in words what the picture shows
// (lesson_words.h), and answers the menus with buttons, as the guide below tells it.

#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/lesson_words.h"
#include "demo/layout.h"
#include "demo/lesson.h"
#include "demo/steps.h"
#include "demo/texts.h"
#include "screen/catalogs.h"
#include "screen/frame_place.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"
#include "screen/timeline_measure.h"
#include "screen/web/packed_tables.h"
#include "screen/web/page.h"
#include "screen/web/web_frontend.h"

namespace {

// Marks a source text of the catalogs: the page translates the answers' buttons.
constexpr const char* translated(const char* source) {
  return source;
}

std::vector<screen::web::Answer> answers(std::string_view prompt) {
  const demo::Texts& t = demo::texts();
  if (prompt == t.continue_prompt) {
    return {{t.answer_continue, translated("1 続行する"), "go on"},
            {t.answer_quit, translated("2 終了"), "stop"}};
  }
  if (prompt == t.final_prompt) {
    return {{t.answer_continue, translated("1 最初から"), "start again"},
            {t.answer_quit, translated("2 終了"), "stop"}};
  }
  return {};
}

// A step's words for the timeline's marks, in the language shown.
std::string step_words(std::string_view step) {
  const auto label = demo::step_guide().label;
  return screen::step_words(label ? label(step) : std::string(step));
}

// The moments of the lesson's path, for the page's timeline: one quiet run, in the language
// shown (its texts might change what the pictures show). Throws ProgramExit when the run does
// not reach the path's end.
std::shared_ptr<const screen::Timeline> measure_timeline() {
  return std::make_shared<const screen::Timeline>(screen::measure_timeline(
      demo::step_guide(), [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); }));
}

// The timeline for a run in the language shown: kept from an earlier run in that language,
// or measured once the run's first picture is on the page (PageGuide::measure_timeline), so
// that the picture does not wait for it. The session's state takes it as it comes.
class KnownTimeline {
 public:
  // The timeline known in the language shown; none where it is not measured yet.
  std::shared_ptr<const screen::Timeline> current() const {
    return language_ == screen::catalogs::language() ? timeline_ : nullptr;
  }

  // Measures it for the run whose session has `state`, and keeps it. A run that does not
  // reach the path's end fails with its message.
  std::shared_ptr<const screen::Timeline> measure(screen::SessionState& state) {
    try {
      timeline_ = measure_timeline();
    } catch (const screen::ProgramExit& exit) {
      throw std::runtime_error(exit.message);
    }
    language_ = screen::catalogs::language();
    state.timeline = timeline_;
    return timeline_;
  }

 private:
  std::shared_ptr<const screen::Timeline> timeline_;
  std::string language_;
};

// One run of the lesson in `session` through `frontend`; false when it failed.
bool run(screen::web::WebFrontend& frontend, screen::Session& session) {
  try {
    // The lesson's own end: the page already shows it.
    session.run(frontend, nullptr,
                [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
  } catch (const std::exception& error) {
    frontend.fail(error.what());
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

// The lesson's steps in order, each ended by a line feed: the page's chapters, its links and
// the SCORM adapter's list of steps to show (web/steps.js). The page asks once it is loaded.
EMSCRIPTEN_KEEPALIVE const char* kikaku_steps() {
  static const std::string list = [] {
    std::string names;
    for (const std::string& step : demo::step_guide().steps) names += step + '\n';
    return names;
  }();
  return list.c_str();
}

}  // extern "C"

int main() {
  // The glyphs are stored deflated: without them the picture would be wrong, so stop.
  if (!screen::web::page::unpack_tables()) {
    screen::web::page::failed(screen::web::page::kUnpackFailed);
    return 1;
  }
  // The language the page chose (its address, the student's choice, the LMS), before the
  // lesson's first text.
  screen::catalogs::use(screen::web::page::language());
  // How the next run begins: after the end, the user may start it again at a step chosen,
  // or with autoplay; a language chosen on the page starts it again at once, in that
  // language, where it was, at its pace.
  screen::web::PageEvents::Restart restart;
  KnownTimeline timeline;
  for (;;) {
    const bool japanese = screen::catalogs::language() == "ja";
    screen::Session session(
        {.guide = demo::step_guide(), .start_step = {}, .autoplay = false, .pace = restart.pace});
    session.state().timeline = timeline.current();
    const screen::web::PageGuide guide{
        // Where the lesson writes every message and menu: its language's column.
        .message_start = {demo::texts().message_column, demo::layout::kMessageRow},
        .english = japanese ? app::english : app::japanese,
        .describe = app::describe,
        .answers = answers,
        .source_language = japanese,
        .timeline = timeline.current(),
        .measure_timeline = [&timeline, &session] { return timeline.measure(session.state()); },
        .step_words = step_words};
    screen::web::WebFrontend frontend(guide);
    frontend.begin_with(restart);
    if (!run(frontend, session)) return 1;
    if (frontend.left_for_language()) {
      restart = frontend.resume_point();
    } else {
      restart = frontend.wait_for_restart();
    }
    if (const auto chosen = frontend.take_language()) screen::catalogs::use(*chosen);
  }
}
