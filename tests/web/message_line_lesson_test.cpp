// The page's caption through the whole lesson, in every language: at each key wait the
// message told last is that wait's own (the turning's, the sliding's, the enlarging's).

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "demo/layout.h"
#include "demo/lesson.h"
#include "demo/steps.h"
#include "demo/texts.h"
#include "screen/catalogs.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"
#include "screen/web/message_line.h"

namespace {

using screen::ReadInfo;

// The message of a key wait's step ("A4-slide"), in UTF-8.
std::string message_of(std::string_view step) {
  const auto source = step.ends_with("-turn")    ? "回転します。(ANY KEY)"
                      : step.ends_with("-slide") ? "移動します。(ANY KEY)"
                                                 : "拡大します。(ANY KEY)";
  return std::string(screen::catalogs::translate(screen::catalogs::language(), source));
}

// Plays the path through every menu, as the page's message line follows it.
class CaptionFrontend final : public screen::Frontend {
 public:
  explicit CaptionFrontend(screen::CellPosition start) : line_(start) {
    for (int sheet = 0; sheet < 3; ++sheet) keys_.insert(keys_.end(), {"a", "b", "c", "1", "\r"});
    keys_.insert(keys_.end(), {"a", "b", "c"});
  }

  void poll(screen::InputSink&) override {}
  void present(const screen::FrameUpdate& update) override {
    if (update.text == nullptr) return;
    if (auto message = line_.changed(*update.text)) told_ = std::move(message);
  }
  void wait(screen::InputSink& sink, const ReadInfo& read) override {
    if (auto again = line_.read_started(read.kind == ReadInfo::Kind::Line)) told_ = again;
    if (read.kind == ReadInfo::Kind::Keys) {
      ++key_waits;
      EXPECT_EQ(told_, message_of(read.step)) << "at " << read.step;
    }
    if (keys_.empty()) throw screen::ProgramExit{0, {}};
    sink.press(screen::Key(keys_.front()));
    keys_.pop_front();
  }

  int key_waits = 0;

 private:
  screen::web::MessageLine line_;
  std::optional<std::string> told_;
  std::deque<std::string> keys_;
};

class CaptionTest : public testing::TestWithParam<std::string_view> {};

TEST_P(CaptionTest, TellsTheMessageShownAtEveryWait) {
  screen::catalogs::use(GetParam());
  CaptionFrontend frontend({demo::texts().message_column, demo::layout::kMessageRow});
  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  session.run(frontend, nullptr,
              [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
  EXPECT_EQ(frontend.key_waits, 12);
  screen::catalogs::use("ja");
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionTest, testing::ValuesIn(screen::catalogs::languages()));

}  // namespace
