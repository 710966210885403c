// One frame back and on in the lesson: every frame a frame step shows must be the picture a
// plain run presented at that place, and the lesson must go on from it as a plain run does.
//
// A plain run's frames of an animation are its presents between the read that starts it and
// the next read; the last of them may be that read's own picture. Each test runs in the first
// lesson, in the third (the first after the journal forgot a lesson) and in the 30th.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"

namespace {

using screen::RuntimeKey;
using Picture = std::shared_ptr<const screen::Frame>;

// A key typed, or a runtime key given; `busy` ones come at the first poll after the read
// before them, the others at a read or the pause.
struct Action {
  std::variant<std::string, RuntimeKey> what;
  bool busy = false;
};

Action key(std::string keys) {
  return {std::move(keys)};
}
Action own(RuntimeKey key, bool busy = false) {
  return {key, busy};
}

class FrameFrontend final : public screen::Frontend {
 public:
  // Keeps the pictures presented once `keep_from` reads have begun (earlier lessons' would
  // fill the memory); the others are null.
  FrameFrontend(std::vector<Action> script, std::size_t keep_from)
      : script_(script.begin(), script.end()), keep_from_(keep_from) {}

  void poll(screen::InputSink& sink) override {
    if (!script_.empty() && script_.front().busy) give(sink);
  }
  void wait(screen::InputSink& sink, const screen::ReadInfo&) override {
    if (script_.empty()) throw screen::ProgramExit{3, "no keys"};
    give(sink);
    // A busy action comes at the first service after this read, as a script's busy group.
    if (!script_.empty() && script_.front().busy) sink.service_soon();
  }
  void present(const screen::FrameUpdate& update) override {
    last_ = reads.size() < keep_from_ ? nullptr : std::make_shared<screen::Frame>(update.frame);
    presents.push_back(last_);
  }
  void read_started(const screen::ReadInfo& read) override {
    if (read.kind == screen::ReadInfo::Kind::Pause) return;
    reads.push_back(presents.size());
    read_pictures.push_back(last_);
  }
  void show_pace(bool now_paused, double now_pace) override {
    paused = now_paused;
    pace = now_pace;
  }
  void show_frame(const screen::FramePosition& position) override {
    if (position.stepped) stepped.push_back({position.frame, position.frames, last_});
  }

  struct Stepped {
    std::size_t frame, frames;
    Picture picture;
  };
  std::vector<Picture> presents;
  std::vector<std::size_t> reads;  // presents before each read began
  std::vector<Picture> read_pictures;
  std::vector<Stepped> stepped;
  bool paused = false;
  double pace = 1;

 private:
  void give(screen::InputSink& sink) {
    const Action action = script_.front();
    script_.pop_front();
    if (const auto* runtime = std::get_if<RuntimeKey>(&action.what))
      return sink.runtime_key(*runtime);
    for (const char byte : std::get<std::string>(action.what))
      sink.press(screen::Key(std::string_view(&byte, 1)));
  }

  std::deque<Action> script_;
  std::size_t keep_from_;
  Picture last_;
};

constexpr int kReadsPerLesson = 16;

// A run of `script` that keeps the pictures of lesson `lesson` (1 for the first) from the
// animation before its first read on.
std::unique_ptr<FrameFrontend> run(std::vector<Action> script, int lesson) {
  const auto keep_from = static_cast<std::size_t>(kReadsPerLesson * (lesson - 1));
  auto frontend = std::make_unique<FrameFrontend>(std::move(script), keep_from);
  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  const screen::ProgramExit exit = session.run(
      *frontend, nullptr, [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
  EXPECT_EQ(exit.status, 3) << exit.message;
  return frontend;
}

bool same(const Picture& a, const Picture& b) {
  return a && b && a->rgba == b->rgba;
}

constexpr auto kOn = RuntimeKey::FrameForward;
constexpr auto kBack = RuntimeKey::FrameBack;

std::vector<Action> operator+(std::vector<Action> a, const std::vector<Action>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Action> times(int count, Action action) {
  return std::vector<Action>(static_cast<std::size_t>(count), action);
}

// The keys that bring a run to the first read of lesson `lesson` (1 for the first): every
// menu before it goes on, and every final menu starts the lesson again.
std::vector<Action> to_lesson(int lesson) {
  std::vector<Action> keys;
  for (int sheet = 0; sheet < 4 * (lesson - 1); ++sheet)
    keys = keys + std::vector<Action>{key("a"), key("b"), key("c"), key("1\r")};
  return keys;
}

// The plain run's frames of the animation after read `read` of lesson `lesson` (-1: the one
// before its first read, the title), and the pictures of its reads from the lesson's first on.
struct Plain {
  std::vector<Picture> frames;  // up to the next read, its own picture perhaps among them
  std::vector<Picture> reads;
};

Plain plain(int lesson, int read) {
  static std::map<int, std::unique_ptr<FrameFrontend>> runs;
  auto& run_ = runs[lesson];
  if (!run_)
    run_ = run(to_lesson(lesson) + std::vector<Action>{key("a"), key("b"), key("c")}, lesson);
  const auto& p = *run_;
  const int base = kReadsPerLesson * (lesson - 1);
  const std::size_t from = base + read < 0 ? 0 : p.reads.at(static_cast<std::size_t>(base + read));
  const std::size_t to = p.reads.at(static_cast<std::size_t>(base + read + 1));
  return {{p.presents.begin() + static_cast<std::ptrdiff_t>(from),
           p.presents.begin() + static_cast<std::ptrdiff_t>(to)},
          {p.read_pictures.begin() + base, p.read_pictures.end()}};
}

// The lesson's reads a run began, from its first on.
std::vector<Picture> lesson_reads(const FrameFrontend& frontend, int lesson) {
  const auto base = static_cast<std::size_t>(kReadsPerLesson * (lesson - 1));
  if (frontend.read_pictures.size() < base) return {};
  return {frontend.read_pictures.begin() + static_cast<std::ptrdiff_t>(base),
          frontend.read_pictures.end()};
}

// The animation's count of frames as a frame step tells it, from any of them.
std::size_t frames_of(int lesson, int read) {
  std::vector<Action> script = to_lesson(lesson);
  if (read == 0) script.push_back(key("a"));
  script.push_back(own(kOn, true));
  const auto frontend = run(script, lesson);
  const Plain p = plain(lesson, read);
  EXPECT_EQ(frontend->stepped.size(), 1u);
  return frontend->stepped.empty() ? p.frames.size() : frontend->stepped[0].frames;
}

void expect_frames(const FrameFrontend& frontend, int lesson, int read,
                   const std::vector<std::size_t>& want) {
  const Plain p = plain(lesson, read);
  ASSERT_EQ(frontend.stepped.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& step = frontend.stepped[i];
    EXPECT_EQ(step.frame, want[i]) << "step " << i + 1;
    // A count of the presents up to the next read, its own picture perhaps among them.
    EXPECT_TRUE(step.frames == p.frames.size() || step.frames + 1 == p.frames.size())
        << "step " << i + 1 << ": " << step.frames << " frames of " << p.frames.size();
    ASSERT_LE(step.frame, p.frames.size());
    ASSERT_GT(step.frame, 0u);
    EXPECT_TRUE(same(step.picture, p.frames[step.frame - 1]))
        << "step " << i + 1 << " is not the plain run's frame " << step.frame;
  }
}

constexpr int kLessons[] = {1, 3, 30};

std::string lesson_name(const testing::TestParamInfo<int>& info) {
  return "Lesson" + std::to_string(info.param);
}

// Frames inside the turning (the animation after the first read), stepped on and back.
struct Case {
  const char* name;
  std::vector<Action> script;
  std::vector<std::size_t> frames;  // the frame each step shows
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"on from a running animation", {key("a"), own(kOn, true), own(kOn), own(kOn)}, {1, 2, 3}},
    {"back inside an animation",
     {key("a"), own(kOn, true), own(kOn), own(kOn), own(kOn), own(kBack), own(kBack)},
     {1, 2, 3, 4, 3, 2}},
    {"back and on again",
     {key("a"), own(kOn, true), own(kOn), own(kOn), own(kBack), own(kBack), own(kOn)},
     {1, 2, 3, 2, 1, 2}},
    {"back to the first frame", {key("a"), own(kOn, true), own(kOn), own(kBack)}, {1, 2, 1}},
};

std::string case_name(const testing::TestParamInfo<std::tuple<int, Case>>& info) {
  std::string name = "Lesson" + std::to_string(std::get<0>(info.param)) + "_";
  for (const char* c = std::get<1>(info.param).name; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
  return name;
}

class FrameSteps : public testing::TestWithParam<std::tuple<int, Case>> {};

TEST_P(FrameSteps, ShowThePlainRunsFramesAtTheirPlaces) {
  const auto [lesson, c] = GetParam();
  const auto frontend = run(to_lesson(lesson) + c.script, lesson);
  expect_frames(*frontend, lesson, 0, c.frames);
  EXPECT_TRUE(frontend->paused);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrameSteps,
                         testing::Combine(testing::ValuesIn(kLessons), testing::ValuesIn(kCases)),
                         case_name);

class LessonFrames : public testing::TestWithParam<int> {};

// On through the turning's last frame to the read after it, where a step on does nothing,
// and back across that read to the last frames.
TEST_P(LessonFrames, GoOnToTheNextReadAndBackAcrossIt) {
  const int lesson = GetParam();
  const std::size_t n = frames_of(lesson, 0);
  ASSERT_GT(n, 2u);
  const auto frontend = run(to_lesson(lesson) + std::vector<Action>{key("a"), own(kOn, true)} +
                                times(static_cast<int>(n), own(kOn)) +
                                std::vector<Action>{own(kOn), own(kBack), own(kBack)},
                            lesson);
  std::vector<std::size_t> want;
  for (std::size_t frame = 1; frame <= n; ++frame) want.push_back(frame);
  want.insert(want.end(), {n, n - 1});
  expect_frames(*frontend, lesson, 0, want);
  // The read after the turning was shown as a plain run shows it, unpaused.
  const auto reads = lesson_reads(*frontend, lesson);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_TRUE(same(reads[1], plain(lesson, 0).reads[1]));
}

// Back from the first frame reaches the read that started the animation, waiting for its key
// and no longer paused; back from that read, the title's last frame.
TEST_P(LessonFrames, GoBackToTheReadBeforeTheFirstFrameAndIntoTheAnimationBeforeIt) {
  const int lesson = GetParam();
  const auto frontend =
      run(to_lesson(lesson) + std::vector<Action>{key("a"), own(kOn, true), own(kBack), own(kBack)},
          lesson);
  const std::size_t title = frames_of(lesson, -1);
  const auto reads = lesson_reads(*frontend, lesson);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_TRUE(same(reads[1], plain(lesson, 0).reads[0]));
  ASSERT_EQ(frontend->stepped.size(), 2u);
  EXPECT_EQ(frontend->stepped[0].frame, 1u);
  EXPECT_EQ(frontend->stepped[1].frame, title);
  EXPECT_TRUE(same(frontend->stepped[1].picture, plain(lesson, -1).frames.at(title - 1)));
}

// Back at the menu after the enlarging: its last frame, where the run saw it.
TEST_P(LessonFrames, GoBackFromAMenuToTheLastFrameBeforeIt) {
  const int lesson = GetParam();
  const auto frontend = run(
      to_lesson(lesson) + std::vector<Action>{key("a"), key("b"), key("c"), own(kBack)}, lesson);
  ASSERT_EQ(frontend->stepped.size(), 1u);
  expect_frames(*frontend, lesson, 2, {frontend->stepped[0].frames});
}

// From a frame stepped to, a pause goes on at the lesson's pace, and the lesson comes to the
// next read as a plain run does.
TEST_P(LessonFrames, APauseGoesOnFromTheFrameShownAtThePace) {
  const int lesson = GetParam();
  const auto frontend = run(std::vector<Action>{own(RuntimeKey::Faster)} + to_lesson(lesson) +
                                std::vector<Action>{key("a"), own(kOn, true), own(kOn), own(kBack),
                                                    own(RuntimeKey::TogglePause)},
                            lesson);
  const auto reads = lesson_reads(*frontend, lesson);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_TRUE(same(reads[1], plain(lesson, 0).reads[1]));
  EXPECT_FALSE(frontend->paused);
  EXPECT_EQ(frontend->pace, 2);
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonFrames, testing::ValuesIn(kLessons), lesson_name);

}  // namespace
