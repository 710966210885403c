// The lesson's timeline: its moments are the frames and reads of the path where every menu goes
// on, each placed by its step and frame, and going to any moment shows the very picture a
// plain run along that path presented there, also after the lesson started again.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"
#include "screen/timeline_measure.h"

namespace {

using screen::ReadInfo;
using screen::Timeline;

void lesson(screen::Runtime& runtime) {
  demo::Lesson(runtime).bas_main();
}

const std::shared_ptr<const Timeline>& lesson_timeline() {
  static const auto timeline =
      std::make_shared<const Timeline>(screen::measure_timeline(demo::step_guide(), lesson));
  return timeline;
}

std::uint64_t hash(const screen::Frame& frame) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const std::uint8_t byte : frame.rgba) h = (h ^ byte) * 1099511628211ULL;
  return h;
}

// The keys of a plain run along the path, read after read, ending at the final menu.
std::deque<std::string> path_keys() {
  std::deque<std::string> keys;
  for (int sheet = 0; sheet < 3; ++sheet) keys.insert(keys.end(), {"a", "b", "c", "1", "\r"});
  keys.insert(keys.end(), {"a", "b", "c"});
  return keys;
}

// Keeps, for each place a plain run passes (the step of the read begun last and the frame
// after it), the picture first shown there.
class PlainFrontend final : public screen::Frontend {
 public:
  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink& sink, const ReadInfo&) override {
    if (keys.empty()) throw screen::ProgramExit{3, "at the end of the path"};
    sink.press(screen::Key(keys.front()));
    keys.pop_front();
  }
  void present(const screen::FrameUpdate& update) override {
    last = hash(update.frame);
    if (update.position.frame > 0) {
      pictures.emplace(std::pair(std::string(update.position.step), update.position.frame), last);
    }
  }
  void read_started(const ReadInfo& read) override {
    if (read.kind != ReadInfo::Kind::Pause)
      pictures.emplace(std::pair(std::string(read.step), 0), last);
  }

  std::deque<std::string> keys = path_keys();
  std::uint64_t last = 0;
  std::map<std::pair<std::string, std::size_t>, std::uint64_t> pictures;
};

TEST(Timeline, HoldsTheStepsOfThePathInOrderEachFollowedByItsFrames) {
  const Timeline& timeline = *lesson_timeline();
  EXPECT_EQ(timeline.steps(), demo::step_guide().steps);
  ASSERT_EQ(timeline.steps().size(), 16u);
  EXPECT_EQ(timeline.step_moment(15), timeline.size() - 1) << "the final menu ends it";
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    const screen::FrameSpot& spot = timeline.at(i);
    EXPECT_EQ(timeline.moment_of(timeline.step_of(i), spot.frame), i) << i;
    if (i > 0) {
      EXPECT_GT(spot.at, timeline.at(i - 1).at) << i;
    }
  }
  for (std::size_t step = 0; step + 1 < 16; ++step) {
    EXPECT_GT(timeline.step_moment(step + 1), timeline.step_moment(step) + 1)
        << timeline.steps()[step] << " is followed by an animation";
  }
}

TEST(Timeline, PlacesAnotherPathsMomentsByStepAndFrame) {
  const Timeline& timeline = *lesson_timeline();
  const std::size_t slide = timeline.step_moment(1);
  // More frames after a step than the path has stay at the last of them.
  EXPECT_EQ(timeline.moment_of("A3-turn", 100000), slide - 1);
  EXPECT_EQ(timeline.moment_of("final", 0), timeline.size() - 1);
  // After the final menu's "start again", the first frames come again.
  EXPECT_EQ(timeline.moment_of("final", 1), timeline.moment_of("", 1));
  EXPECT_EQ(timeline.moment_of("A7-turn", 0), std::nullopt);
  // Before the first read there is no read to stand on: its frame 0 is the first moment.
  EXPECT_EQ(timeline.moment_of("", 0), 0U);
}

// Starts the lesson again `restarts` times (the final menu answered "1"), then goes to each
// moment in `moments` and keeps what is shown there.
class SeekingFrontend final : public screen::Frontend {
 public:
  SeekingFrontend(int restarts, std::vector<std::size_t> moments)
      : moments_(moments.begin(), moments.end()) {
    for (int i = 0; i < restarts; ++i) {
      const auto keys = path_keys();
      keys_.insert(keys_.end(), keys.begin(), keys.end());
      keys_.insert(keys_.end(), {"1", "\r"});
    }
  }
  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink& sink, const ReadInfo& read) override {
    if (!keys_.empty()) {
      sink.press(screen::Key(keys_.front()));
      keys_.pop_front();
      return;
    }
    if (seeking_) shown.push_back({last_, place_, read.kind == ReadInfo::Kind::Pause});
    if (moments_.empty()) throw screen::ProgramExit{0, {}};
    ASSERT_TRUE(sink.go_to_moment(moments_.front()));
    moments_.pop_front();
    seeking_ = true;
  }
  void present(const screen::FrameUpdate& update) override {
    last_ = hash(update.frame);
    place_ = {std::string(update.position.step), update.position.frame};
  }

  struct Shown {
    std::uint64_t picture;
    std::pair<std::string, std::size_t> place;
    bool paused;
  };
  std::vector<Shown> shown;

 private:
  std::deque<std::string> keys_;
  std::deque<std::size_t> moments_;
  std::uint64_t last_ = 0;
  std::pair<std::string, std::size_t> place_;
  bool seeking_ = false;
};

void expect_plain_pictures(int restarts) {
  const auto& timeline = lesson_timeline();
  PlainFrontend plain;
  screen::Session plain_session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  plain_session.run(plain, nullptr, lesson);

  // Every moment, from the end backwards, then a few forwards.
  std::vector<std::size_t> moments;
  for (std::size_t i = timeline->size(); i-- > 0;) moments.push_back(i);
  moments.insert(moments.end(), {0, 1, timeline->step_moment(5) + 3, timeline->size() - 1});
  SeekingFrontend seeking(restarts, moments);
  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  session.state().timeline = timeline;
  const screen::ProgramExit exit = session.run(seeking, nullptr, lesson);
  ASSERT_EQ(exit.status, 0) << exit.message;
  ASSERT_EQ(seeking.shown.size(), moments.size());
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const std::size_t m = moments[i];
    const std::pair<std::string, std::size_t> place{std::string(timeline->step_of(m)),
                                                    timeline->at(m).frame};
    SCOPED_TRACE("moment " + std::to_string(m) + ": " + place.first + " frame " +
                 std::to_string(place.second));
    EXPECT_EQ(seeking.shown[i].place, place);
    ASSERT_TRUE(plain.pictures.contains(place));
    EXPECT_EQ(seeking.shown[i].picture, plain.pictures.at(place));
    EXPECT_EQ(seeking.shown[i].paused, place.second > 0) << "a frame is shown paused";
  }
}

TEST(Timeline, EveryMomentShowsThePlainRunsPicture) {
  expect_plain_pictures(0);
}

TEST(Timeline, EveryMomentShowsThePlainRunsPictureAfterTheLessonStartedAgain) {
  expect_plain_pictures(3);
}

}  // namespace
