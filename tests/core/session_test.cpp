// A session over many restarts of a program that starts again from its start: Back reaches
// the reads a plain run showed, into the lesson before the current one and no further, and
// the journal keeps no more than those two lessons however often the program started again.

#include "screen/session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/program_exit.h"
#include "screen/runtime.h"

namespace screen {
namespace {

// A program shaped like the lesson: a title, three key waits with an animation after each,
// and a menu that asks again until it gets 1 (start again) or 2 (end).
void lesson_like(Runtime& rt) {
  for (;;) {
    rt.cls();
    rt.check_events(20'000);
    while (!rt.inkey().empty()) {
    }
    for (int wait = 0; wait < 3; ++wait) {
      rt.locate(0, 0);
      rt.print("wait " + std::to_string(wait), 2);
      rt.input(1);
      for (int step = 0; step < 20; ++step) {
        rt.line(static_cast<float>(step * 10), static_cast<float>(wait * 100), 639, 399, 4, 7, 0, 0,
                -1);
        rt.check_events(3'000);
      }
      while (!rt.inkey().empty()) {
      }
    }
    std::string answer;
    do {
      rt.locate(0, 1);
      answer = rt.input_line("again? ", 40);
    } while (answer != "1" && answer != "2");
    if (answer == "2") rt.end();
  }
}

StepGuide lesson_like_guide() {
  return {
      .name = [](std::string_view previous, ReadInfo::Kind kind, std::string_view) -> std::string {
        if (kind == ReadInfo::Kind::Line) return "menu";
        if (previous == "w0") return "w1";
        if (previous == "w1") return "w2";
        return "w0";
      },
      .answer = [](std::string_view) -> std::optional<std::string> { return "1"; },
      .steps = {"w0", "w1", "w2", "menu"},
      .first_step_starts_afresh = true,
  };
}

using Action = std::variant<std::string, RuntimeKey>;

// What a read began with: its step and a hash of its picture (runs see a thousand reads).
struct Seen {
  std::string step;
  std::size_t picture = 0;
  bool operator==(const Seen&) const = default;
};

std::size_t picture_hash(const Frame& frame) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(frame.rgba.data()), frame.rgba.size()));
}

// Gives the next action at every wait, keys typed during an animation at its polls, and
// keeps every read as it began; a read with no action left ends the run with status 3.
class Recorder final : public Frontend {
 public:
  explicit Recorder(std::vector<Action> script) : script_(script.begin(), script.end()) {}

  void poll(InputSink& sink) override {
    if (++polls_ % 7 == 0) sink.press(Key("x"));  // dropped by the program
  }
  void wait(InputSink& sink, const ReadInfo&) override {
    if (script_.empty()) throw ProgramExit{3, "no keys"};
    const Action action = script_.front();
    script_.pop_front();
    if (const auto* own = std::get_if<RuntimeKey>(&action)) return sink.runtime_key(*own);
    for (const char byte : std::get<std::string>(action))
      sink.press(Key(std::string_view(&byte, 1)));
  }
  void present(const FrameUpdate& update) override { frame_ = &update.frame; }
  void read_started(const ReadInfo& read) override {
    seen.push_back({std::string(read.step), picture_hash(*frame_)});
  }

  std::vector<Seen> seen;

 private:
  std::deque<Action> script_;
  const Frame* frame_ = nullptr;
  int polls_ = 0;
};

std::vector<Action> lessons(int count) {
  std::vector<Action> script;
  for (int i = 0; i < count; ++i) script.insert(script.end(), {"a", "b", "c", "3\r", "1\r"});
  return script;
}

struct Outcome {
  ProgramExit exit;
  std::vector<Seen> seen;
  std::size_t reads = 0, keys = 0;  // the journal's, at the end
};

Outcome run(std::vector<Action> script) {
  Recorder frontend(std::move(script));
  Session session({.guide = lesson_like_guide(), .start_step = {}, .autoplay = false});
  const ProgramExit exit = session.run(frontend, nullptr, lesson_like);
  const Journal& journal = session.state().journal();
  return {exit, frontend.seen, journal.reads().size(), journal.entries().size()};
}

TEST(SessionRestarts, BackReachesTheLessonBeforeAndThenStartsTheProgramAgain) {
  // A plain run: the reads of one lesson are w0, w1, w2, menu, menu (asked again).
  const Outcome plain = run(lessons(1));
  ASSERT_EQ(plain.seen.size(), 6u);
  const std::vector<Seen> lesson(plain.seen.begin(), plain.seen.begin() + 5);

  // Forty lessons, then at the first read of the next one Back six times and on.
  std::vector<Action> script = lessons(40);
  script.insert(script.end(), 6, RuntimeKey::Back);
  script.emplace_back("a");
  const Outcome back = run(script);
  EXPECT_EQ(back.exit.status, 3) << back.exit.message;
  ASSERT_EQ(back.seen.size(), 40 * 5 + 1 + 6 + 1);
  std::vector<Seen> want(lesson.rbegin(), lesson.rend());  // menu again ... w0
  want.push_back(lesson[0]);                               // the program started again
  want.push_back(lesson[1]);
  const std::vector<Seen> got(back.seen.begin() + 40 * 5 + 1, back.seen.end());
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].step, want[i].step) << "read " << i << " after the Backs began";
    EXPECT_EQ(got[i].picture, want[i].picture) << "read " << i << ": the picture";
  }
}

TEST(SessionRestarts, BackInALessonStartedAgainShowsWhatThatLessonShowed) {
  // In the 31st lesson, Back at every read from the second on: each is shown again as it
  // was, and the lesson goes on from it as it did.
  std::vector<Action> script = lessons(30);
  for (const char* key : {"a", "b", "c", "3\r"}) {
    script.emplace_back(key);
    script.emplace_back(RuntimeKey::Back);
    script.emplace_back(key);
  }
  script.emplace_back("2\r");
  const Outcome back = run(script);
  EXPECT_EQ(back.exit.status, 0) << back.exit.message;
  const Outcome plain = run(lessons(1));
  const std::vector<Seen> got(back.seen.begin() + 30 * 5, back.seen.end());
  // w0, w1, w0, w1, w2, w1, w2, menu, w2, menu, menu, menu, menu.
  const std::vector<int> reads{0, 1, 0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4};
  ASSERT_EQ(got.size(), reads.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i] == plain.seen[static_cast<std::size_t>(reads[i])]) << "read " << i;
}

TEST(SessionRestarts, TheJournalKeepsTwoLessonsHoweverOftenTheProgramStartsAgain) {
  const Outcome two = run(lessons(2));
  const Outcome many = run(lessons(200));
  ASSERT_EQ(many.seen.size(), 200u * 5 + 1);
  EXPECT_EQ(many.reads, two.reads);
  EXPECT_LE(many.keys, two.keys + 200);  // the dropped keys of the title before the last
}

}  // namespace
}  // namespace screen
