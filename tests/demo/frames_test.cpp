// One frame back and on in the lesson: every frame a frame step shows must be the picture a
// plain run presented at that place, and the lesson must go on from it as a plain run does.
//
// A plain run's frames of an animation are its presents between the read that starts it and
// the next read; the last of them may be that read's own picture.

#include <gtest/gtest.h>

#include <deque>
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
  explicit FrameFrontend(std::vector<Action> script) : script_(script.begin(), script.end()) {}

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
    last_ = std::make_shared<screen::Frame>(update.frame);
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
  Picture last_;
};

std::unique_ptr<FrameFrontend> run(std::vector<Action> script) {
  auto frontend = std::make_unique<FrameFrontend>(std::move(script));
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

// The plain run's frames of the animation after read `read` (-1: the title, before the
// first read), and the pictures of its reads.
struct Plain {
  std::vector<Picture> frames;  // up to the next read, its own picture perhaps among them
  std::vector<Picture> reads;
};

Plain plain(int read) {
  static const auto run_ = run({key("a"), key("b"), key("c")});
  const auto& p = *run_;
  const std::size_t from = read < 0 ? 0 : p.reads.at(static_cast<std::size_t>(read));
  const std::size_t to = p.reads.at(static_cast<std::size_t>(read + 1));
  return {{p.presents.begin() + static_cast<std::ptrdiff_t>(from),
           p.presents.begin() + static_cast<std::ptrdiff_t>(to)},
          p.read_pictures};
}

// The animation's count of frames as a frame step tells it, from any of them.
std::size_t frames_of(int read) {
  std::vector<Action> script;
  if (read == 0) script.push_back(key("a"));
  script.push_back(own(kOn, true));
  const auto frontend = run(script);
  const Plain p = plain(read);
  EXPECT_EQ(frontend->stepped.size(), 1u);
  return frontend->stepped.empty() ? p.frames.size() : frontend->stepped[0].frames;
}

void expect_frames(const FrameFrontend& frontend, int read, const std::vector<std::size_t>& want) {
  const Plain p = plain(read);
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

std::vector<Action> operator+(std::vector<Action> a, const std::vector<Action>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Action> times(int count, Action action) {
  return std::vector<Action>(static_cast<std::size_t>(count), action);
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

class FrameSteps : public testing::TestWithParam<Case> {};

TEST_P(FrameSteps, ShowThePlainRunsFramesAtTheirPlaces) {
  const auto frontend = run(GetParam().script);
  expect_frames(*frontend, 0, GetParam().frames);
  EXPECT_TRUE(frontend->paused);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FrameSteps,
                         testing::Values(Case{"on from a running animation",
                                              {key("a"), own(kOn, true), own(kOn), own(kOn)},
                                              {1, 2, 3}},
                                         Case{"back inside an animation",
                                              {key("a"), own(kOn, true), own(kOn), own(kOn),
                                               own(kOn), own(kBack), own(kBack)},
                                              {1, 2, 3, 4, 3, 2}},
                                         Case{"back and on again",
                                              {key("a"), own(kOn, true), own(kOn), own(kOn),
                                               own(kBack), own(kBack), own(kOn)},
                                              {1, 2, 3, 2, 1, 2}},
                                         Case{"back to the first frame",
                                              {key("a"), own(kOn, true), own(kOn), own(kBack)},
                                              {1, 2, 1}}));

// On through the turning's last frame to the read after it, where a step on does nothing,
// and back across that read to the last frames.
TEST(FrameSteps, GoOnToTheNextReadAndBackAcrossIt) {
  const std::size_t n = frames_of(0);
  ASSERT_GT(n, 2u);
  const auto frontend =
      run(std::vector<Action>{key("a"), own(kOn, true)} + times(static_cast<int>(n), own(kOn)) +
          std::vector<Action>{own(kOn), own(kBack), own(kBack)});
  std::vector<std::size_t> want;
  for (std::size_t frame = 1; frame <= n; ++frame) want.push_back(frame);
  want.insert(want.end(), {n, n - 1});
  expect_frames(*frontend, 0, want);
  // The read after the turning was shown as a plain run shows it, unpaused.
  ASSERT_EQ(frontend->read_pictures.size(), 2u);
  EXPECT_TRUE(same(frontend->read_pictures[1], plain(0).reads[1]));
}

// Back from the first frame reaches the read that started the animation, waiting for its key
// and no longer paused; back from that read, the title's last frame.
TEST(FrameSteps, GoBackToTheReadBeforeTheFirstFrameAndIntoTheAnimationBeforeIt) {
  const auto frontend = run({key("a"), own(kOn, true), own(kBack), own(kBack)});
  const std::size_t title = frames_of(-1);
  ASSERT_EQ(frontend->read_pictures.size(), 2u);
  EXPECT_TRUE(same(frontend->read_pictures[1], plain(0).reads[0]));
  ASSERT_EQ(frontend->stepped.size(), 2u);
  EXPECT_EQ(frontend->stepped[0].frame, 1u);
  EXPECT_EQ(frontend->stepped[1].frame, title);
  EXPECT_TRUE(same(frontend->stepped[1].picture, plain(-1).frames.at(title - 1)));
}

// From a frame stepped to, a pause goes on at the lesson's pace, and the lesson comes to the
// next read as a plain run does.
TEST(FrameSteps, APauseGoesOnFromTheFrameShownAtThePace) {
  const auto frontend = run({own(RuntimeKey::Faster), key("a"), own(kOn, true), own(kOn),
                             own(kBack), own(RuntimeKey::TogglePause)});
  ASSERT_EQ(frontend->read_pictures.size(), 2u);
  EXPECT_TRUE(same(frontend->read_pictures[1], plain(0).reads[1]));
  EXPECT_FALSE(frontend->paused);
  EXPECT_EQ(frontend->pace, 2);
}

}  // namespace
