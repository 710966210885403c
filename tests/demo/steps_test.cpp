// The lesson's steps reached again: by Back (a replay of the input), by a step to start at
// (a seek) and by autoplay. At every read a run reaches so, the screen, the text, the step's
// name and the lesson's state must be what a fresh run shows at the same read, and the run
// must go on from there as the fresh run does.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "screen/headless/headless_frontend.h"
#include "screen/headless/key_script.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"
#include "screen/time_source.h"

namespace {

using screen::RuntimeKey;

// The lesson's state as a comparable tuple.
auto fields(const demo::SheetState& s) {
  return std::tuple(s.W, s.H, s.YK, s.A, s.C, s.N, s.NN, s.I, s.T, s.R, s.R1, s.R2, s.R3, s.L1,
                    s.L2, s.L3, s.X0, s.Y0, s.X1, s.Y1, s.X2, s.Y2, s.X3, s.Y3, s.XX, s.YY);
}

// What a read began with.
struct Seen {
  std::string step;
  std::shared_ptr<const screen::Frame> frame;
  std::string text;
  demo::SheetState state;
};

void expect_same(const Seen& got, const Seen& want, const std::string& where) {
  EXPECT_EQ(got.step, want.step) << where;
  EXPECT_TRUE(got.frame->rgba == want.frame->rgba) << where << ": the picture differs";
  EXPECT_EQ(got.text, want.text) << where;
  EXPECT_TRUE(fields(got.state) == fields(want.state)) << where << ": the lesson's state differs";
}

// A step chosen at a read, as the page's chapters choose one.
struct GoTo {
  std::string step;
};

// Keys typed at a read, a runtime key given there, or a step chosen.
using Action = std::variant<std::string, RuntimeKey, GoTo>;

// Answers every read with the next action and keeps what each read began with; a read with
// no action left ends the run with status 3.
class StepFrontend final : public screen::Frontend {
 public:
  explicit StepFrontend(std::vector<Action> script) : script_(script.begin(), script.end()) {}

  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink& sink, const screen::ReadInfo&) override {
    if (script_.empty()) throw screen::ProgramExit{3, "no keys"};
    const Action action = script_.front();
    script_.pop_front();
    if (const auto* own = std::get_if<RuntimeKey>(&action)) return sink.runtime_key(*own);
    if (const auto* go = std::get_if<GoTo>(&action)) {
      chosen.push_back(sink.go_to_step(go->step));
      return;
    }
    for (const char byte : std::get<std::string>(action))
      sink.press(screen::Key(std::string_view(&byte, 1)));
  }
  void present(const screen::FrameUpdate& update) override {
    frame_ = &update.frame;
    if (update.text != nullptr) text_ = *update.text;
    ++presents;
  }
  void read_started(const screen::ReadInfo& read) override {
    if (read.kind == screen::ReadInfo::Kind::Pause) return;
    seen.push_back(
        {std::string(read.step), std::make_shared<screen::Frame>(*frame_), text_, *state});
    presents_before_read.push_back(presents);
  }
  void program_ended(const screen::Frame& last, double) override {
    end = std::make_shared<screen::Frame>(last);
  }

  const demo::SheetState* state = nullptr;  // the running lesson's
  std::vector<Seen> seen;
  std::vector<int> presents_before_read;
  std::vector<bool> chosen;  // what go_to_step() returned
  std::shared_ptr<const screen::Frame> end;
  int presents = 0;

 private:
  std::deque<Action> script_;
  const screen::Frame* frame_ = nullptr;
  std::string text_;
};

struct Outcome {
  screen::ProgramExit exit;
  std::vector<Seen> seen;
  std::vector<int> presents_before_read;
  std::shared_ptr<const screen::Frame> end;
};

Outcome run(std::vector<Action> script, std::string start_step = {}) {
  StepFrontend frontend(std::move(script));
  screen::Session session(
      {.guide = demo::step_guide(), .start_step = std::move(start_step), .autoplay = false});
  const screen::ProgramExit exit =
      session.run(frontend, nullptr, [&frontend](screen::Runtime& runtime) {
        demo::Lesson lesson(runtime);
        frontend.state = &lesson.state();
        lesson.bas_main();
      });
  return {exit, frontend.seen, frontend.presents_before_read, frontend.end};
}

// The answers of the path where every menu goes on, read by read, ending at the final menu.
std::vector<Action> default_answers(const char* at_final) {
  std::vector<Action> answers;
  for (int sheet = 0; sheet < 4; ++sheet) {
    for (const char* key : {"a", "b", "c"}) answers.emplace_back(std::string(key));
    answers.emplace_back(std::string(sheet == 3 ? at_final : "1\r"));
  }
  return answers;
}

const Outcome& plain_run() {
  static const Outcome plain = run(default_answers("2\r"));
  return plain;
}

TEST(Steps, APlainRunNamesTheSixteenStepsOfTheDefaultPath) {
  const Outcome& plain = plain_run();
  ASSERT_EQ(plain.exit.status, 0);
  std::vector<std::string> steps;
  for (const Seen& read : plain.seen) steps.push_back(read.step);
  EXPECT_EQ(steps, demo::step_guide().steps);
  EXPECT_EQ(steps.size(), 16u);
}

// The guide says that the lesson begins every read of its first step as it began its first
// read, so that a replay may go on from the first read in place of a later one. The lesson
// started again shows every read as the first lesson did; its state differs at the first
// sheet's waits only in what the turning and the enlarging of the sheet before left, which
// they set again before they read it, and from the first menu on not at all.
TEST(Steps, TheLessonStartedAgainBeginsEveryReadAsTheFirstLessonDid) {
  ASSERT_TRUE(demo::step_guide().first_step_starts_afresh);
  const Outcome& plain = plain_run();
  std::vector<Action> script = default_answers("1\r");
  const std::vector<Action> second = default_answers("2\r");
  script.insert(script.end(), second.begin(), second.end());
  const Outcome again = run(script);
  ASSERT_EQ(again.exit.status, 0) << again.exit.message;
  ASSERT_EQ(again.seen.size(), 2 * plain.seen.size());
  for (std::size_t i = 0; i < plain.seen.size(); ++i) {
    const Seen& got = again.seen[plain.seen.size() + i];
    const std::string where = "read " + std::to_string(i);
    if (i >= 3) {
      expect_same(got, plain.seen[i], where);
      continue;
    }
    EXPECT_EQ(got.step, plain.seen[i].step) << where;
    EXPECT_TRUE(got.frame->rgba == plain.seen[i].frame->rgba) << where << ": the picture differs";
  }
}

class BackToEveryStep : public testing::TestWithParam<std::size_t> {};

// Back at the read after step k (for the final menu: at the lesson started again), then on
// along the default path to the end.
TEST_P(BackToEveryStep, ShowsWhatAFreshRunShowsThereAndGoesOnAsItDoes) {
  const std::size_t k = GetParam();
  const Outcome& plain = plain_run();
  std::vector<Action> script = default_answers("1\r");
  script.resize(k + 1);
  script.emplace_back(RuntimeKey::Back);
  const std::vector<Action> rest = default_answers("2\r");
  script.insert(script.end(), rest.begin() + static_cast<std::ptrdiff_t>(k), rest.end());

  const Outcome back = run(script);
  ASSERT_EQ(back.exit.status, 0) << back.exit.message;
  // The reads up to the one after k, then k again and every read after it.
  ASSERT_EQ(back.seen.size(), k + 2 + (plain.seen.size() - k));
  for (std::size_t i = k; i < plain.seen.size(); ++i)
    expect_same(back.seen[k + 2 + (i - k)], plain.seen[i], "read " + std::to_string(i));
  EXPECT_TRUE(back.end->rgba == plain.end->rgba);
}

INSTANTIATE_TEST_SUITE_P(Steps, BackToEveryStep, testing::Range<std::size_t>(0, 16),
                         [](const testing::TestParamInfo<std::size_t>& step) {
                           std::string name = demo::step_guide().steps[step.param];
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(Steps, BackReachesReadsOffTheDefaultPath) {
  struct Case {
    const char* name;
    std::vector<Action> plain;  // a fresh run to the read
    std::vector<Action> back;   // past it, then Back
  };
  const std::vector<Action> menu_stop{std::string("a"), std::string("b"), std::string("c"),
                                      std::string("2\r")};
  auto with = [&](std::vector<Action> tail) {
    std::vector<Action> script = menu_stop;
    script.insert(script.end(), tail.begin(), tail.end());
    return script;
  };
  for (const Case& c : {
           Case{"the final menu after 2 at a continue menu", menu_stop,
                with({std::string("3\r"), RuntimeKey::Back})},
           Case{"the final menu again after a wrong answer", with({std::string("3\r")}),
                with({std::string("3\r"), std::string("9\r"), RuntimeKey::Back})},
       }) {
    const Outcome fresh = run(c.plain);
    const Outcome back = run(c.back);
    ASSERT_FALSE(fresh.seen.empty());
    ASSERT_FALSE(back.seen.empty());
    EXPECT_EQ(fresh.seen.back().step, "final") << c.name;
    expect_same(back.seen.back(), fresh.seen.back(), c.name);
  }
}

TEST(Steps, AStepToStartAtShowsItsReadFirstAndWhole) {
  const Outcome& plain = plain_run();
  const auto steps = demo::step_guide().steps;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const Outcome started = run({}, steps[k]);
    EXPECT_EQ(started.exit.status, 3);
    ASSERT_EQ(started.seen.size(), 1u) << steps[k];
    expect_same(started.seen[0], plain.seen[k], steps[k]);
    EXPECT_EQ(started.presents_before_read[0], 1) << steps[k] << ": frames before the step";
  }
}

TEST(Steps, AStepChosenAtAReadIsShownAsAFreshRunShowsItAndANameOfNoStepDoesNothing) {
  const Outcome& plain = plain_run();
  StepFrontend frontend(
      {std::string("a"), GoTo{"A7-turn"}, GoTo{"A5-menu"}, std::string("1\r"), RuntimeKey::Back});
  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  session.run(frontend, nullptr, [&frontend](screen::Runtime& runtime) {
    demo::Lesson lesson(runtime);
    frontend.state = &lesson.state();
    lesson.bas_main();
  });
  EXPECT_EQ(frontend.chosen, (std::vector<bool>{false, true}));
  // A3-turn, A3-slide (the unknown name left it waiting), A5-menu, A6-turn, and Back: A5-menu.
  ASSERT_EQ(frontend.seen.size(), 5u);
  expect_same(frontend.seen[1], plain.seen[1], "A3-slide");
  expect_same(frontend.seen[2], plain.seen[11], "A5-menu chosen");
  expect_same(frontend.seen[3], plain.seen[12], "A6-turn after it");
  expect_same(frontend.seen[4], plain.seen[11], "A5-menu by Back");
}

TEST(Steps, AReplayThatCannotReachItsReadEndsTheRunWithStatus1) {
  StepFrontend frontend({std::string("a"), RuntimeKey::Back});
  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  int runs = 0;
  // A program that does not do again what it did: its second run counts a service more.
  const screen::ProgramExit exit = session.run(frontend, nullptr, [&](screen::Runtime& runtime) {
    if (++runs == 2) runtime.check_events();
    demo::Lesson lesson(runtime);
    frontend.state = &lesson.state();
    lesson.bas_main();
  });
  EXPECT_EQ(exit.status, 1);
  EXPECT_EQ(exit.message, "cannot replay the program up to the step A3-turn");
}

// The recorder's frontend, watched: what every read began with.
class WatchedRecorder final : public screen::Frontend {
 public:
  explicit WatchedRecorder(const std::string& script)
      : recorder_({.keys = screen::headless::parse_key_script(script),
                   .shots = std::nullopt,
                   .gif = std::nullopt,
                   .hold = 0,
                   .realtime = false,
                   .describe = screen::headless::describe_read}) {}

  void poll(screen::InputSink& sink) override { recorder_.poll(sink); }
  void wait(screen::InputSink& sink, const screen::ReadInfo& read) override {
    recorder_.wait(sink, read);
  }
  void present(const screen::FrameUpdate& update) override {
    frame_ = &update.frame;
    recorder_.present(update);
  }
  void read_started(const screen::ReadInfo& read) override {
    if (read.kind != screen::ReadInfo::Kind::Pause)
      seen.emplace_back(std::string(read.step), std::make_shared<screen::Frame>(*frame_));
    recorder_.read_started(read);
  }

  std::vector<std::pair<std::string, std::shared_ptr<const screen::Frame>>> seen;

 private:
  screen::headless::HeadlessFrontend recorder_;
  const screen::Frame* frame_ = nullptr;
};

// A script of keys that never stop the lesson ("2" never comes), with Back and Skip at
// reads and inside busy groups anywhere among them.
std::string random_steps_script(std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  const std::array<const char*, 6> keys{"a", "1", "<CR>", "1<CR>", "<C-Left>", "<C-Right>"};
  std::string script;
  for (int i = 0; i < 80; ++i) {
    const bool busy = engine() % 4 == 0;
    if (busy) script += "[";
    for (int k = 0, n = busy ? 1 + static_cast<int>(engine() % 3) : 1; k < n; ++k)
      script += std::string(keys[engine() % keys.size()]) + " ";
    if (busy) script += "] ";
  }
  return script;
}

TEST(Steps, BackAndSkipAnywhereLeaveTheLessonAtReadsAPlainRunShows) {
  const Outcome& plain = plain_run();
  const std::vector<std::string> steps = demo::step_guide().steps;
  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    const std::string script = random_steps_script(seed);
    WatchedRecorder frontend(script);
    screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
    const screen::ProgramExit exit = session.run(
        frontend, nullptr, [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
    EXPECT_EQ(exit.status, 3) << script << ": " << exit.message;
    ASSERT_FALSE(frontend.seen.empty()) << script;
    for (std::size_t i = 0; i < frontend.seen.size(); ++i) {
      const auto& [step, frame] = frontend.seen[i];
      const auto at = std::find(steps.begin(), steps.end(), step);
      ASSERT_NE(at, steps.end()) << script << ": read " << i << " is the step " << step;
      EXPECT_TRUE(frame->rgba ==
                  plain.seen[static_cast<std::size_t>(at - steps.begin())].frame->rgba)
          << "seed " << seed << ", read " << i << " (" << step << "): " << script;
    }
  }
}

// Autoplay with a clock of its own: a wait_for() that no action answers lets its time pass.
class AutoplayFrontend final : public screen::Frontend, private screen::TimeSource {
 public:
  AutoplayFrontend(std::vector<std::optional<Action>> script, std::size_t reads)
      : script_(script.begin(), script.end()), reads_(reads) {}

  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink& sink, const screen::ReadInfo& read) override {
    calls.push_back("wait " + std::string(read.step));
    if (!give(sink)) throw screen::ProgramExit{3, "no keys"};
  }
  bool wait_for(screen::InputSink& sink, const screen::ReadInfo& read, double seconds) override {
    calls.push_back("wait_for " + std::to_string(seconds).substr(0, 3) + " " +
                    std::string(read.step));
    if (give(sink)) return true;
    now_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    return false;
  }
  void present(const screen::FrameUpdate&) override {}
  void read_started(const screen::ReadInfo& read) override {
    if (read.kind == screen::ReadInfo::Kind::Pause) return;
    steps.emplace_back(read.step);
    if (steps.size() > reads_) throw screen::ProgramExit{0, {}};
  }
  screen::TimeSource* time_source() override { return this; }

  std::vector<std::string> steps, calls;

 private:
  Clock::time_point now() override { return now_; }
  void sleep_until(Clock::time_point when) override { now_ = std::max(now_, when); }
  // Gives the next action of the script, if there is one.
  bool give(screen::InputSink& sink) {
    if (script_.empty()) return false;
    const std::optional<Action> action = script_.front();
    script_.pop_front();
    if (!action) return false;
    if (const auto* own = std::get_if<RuntimeKey>(&*action)) {
      sink.runtime_key(*own);
    } else {
      sink.type_text(std::get<std::string>(*action));
    }
    return true;
  }

  std::deque<std::optional<Action>> script_;
  std::size_t reads_;
  Clock::time_point now_{};
};

std::vector<std::string> autoplay(AutoplayFrontend& frontend) {
  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = true});
  session.run(frontend, nullptr,
              [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
  return frontend.calls;
}

TEST(Autoplay, GoesOnAtEveryReadAfterThreeSecondsAndStartsAgainAtTheFinalMenu) {
  AutoplayFrontend frontend({}, 18);
  const std::vector<std::string> calls = autoplay(frontend);
  std::vector<std::string> expected = demo::step_guide().steps;
  expected.insert(expected.end(), {"A3-turn", "A3-slide", "A3-enlarge"});
  EXPECT_EQ(frontend.steps, expected);
  for (const std::string& call : calls) EXPECT_EQ(call.substr(0, 13), "wait_for 3.0 ");
}

TEST(Autoplay, PauseAndPaceKeepItAndAKeyEndsIt) {
  AutoplayFrontend frontend({RuntimeKey::TogglePause, RuntimeKey::TogglePause, std::nullopt,
                             RuntimeKey::Faster, std::nullopt, std::string("x"), std::string("y")},
                            5);
  EXPECT_EQ(autoplay(frontend),
            (std::vector<std::string>{
                "wait_for 3.0 A3-turn", "wait A3-turn",  // paused: no time limit
                "wait_for 3.0 A3-turn",                  // the pause ended: three seconds again
                "wait_for 3.0 A3-slide",                 // Faster comes
                "wait_for 1.5 A3-slide",                 // the time left at 2x
                "wait_for 1.5 A3-enlarge",               // the key x answers it
                "wait A3-menu", "wait A3-menu",          // and autoplay is over
            }));
}

// The runtime tells its frontend whether autoplay is on: at the start, and when it changes.
// A key for the program ends it (a press on the picture at a key wait is a Space, at a menu
// nothing); a runtime key and text the program lacks do not.
TEST(Autoplay, TheFrontendIsToldWhenAKeyForTheProgramEndsIt) {
  // Gives one input at the first read, then ends the run.
  class Frontend final : public screen::Frontend, private screen::TimeSource {
   public:
    explicit Frontend(std::function<void(screen::InputSink&)> give) : give_(std::move(give)) {}
    void poll(screen::InputSink&) override {}
    void wait(screen::InputSink& sink, const screen::ReadInfo&) override {
      give_(sink);
      throw screen::ProgramExit{0, {}};
    }
    bool wait_for(screen::InputSink& sink, const screen::ReadInfo& read, double) override {
      wait(sink, read);
      return true;
    }
    void present(const screen::FrameUpdate&) override {}
    screen::TimeSource* time_source() override { return this; }
    void show_autoplay(bool on) override { shown.push_back(on); }
    std::vector<bool> shown;

   private:
    Clock::time_point now() override { return now_; }
    void sleep_until(Clock::time_point when) override { now_ = std::max(now_, when); }

    std::function<void(screen::InputSink&)> give_;
    Clock::time_point now_{};
  };
  struct Case {
    const char* what;
    std::function<void(screen::InputSink&)> give;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"Enter",
       [](screen::InputSink& s) { s.press(screen::key_for(screen::NamedKey::Enter)); },
       {true, false}},
      {"text", [](screen::InputSink& s) { s.type_text("1"); }, {true, false}},
      {"a tap at a key wait",
       [](screen::InputSink& s) { s.press(screen::key_for(screen::NamedKey::Space)); },
       {true, false}},
      {"text the program lacks", [](screen::InputSink& s) { s.type_text("\u00e9"); }, {true}},
      {"Pause", [](screen::InputSink& s) { s.runtime_key(RuntimeKey::TogglePause); }, {true}},
      {"a faster pace", [](screen::InputSink& s) { s.runtime_key(RuntimeKey::Faster); }, {true}},
      {"autoplay turned on again", [](screen::InputSink& s) { s.set_autoplay(true); }, {true}},
      {"autoplay turned off", [](screen::InputSink& s) { s.set_autoplay(false); }, {true, false}},
  };
  for (const Case& c : cases) {
    Frontend frontend(c.give);
    screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = true});
    session.run(frontend, nullptr,
                [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
    EXPECT_EQ(frontend.shown, c.shown) << c.what;
  }
}

}  // namespace
