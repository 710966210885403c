// The page's input as the program takes it: a press on the picture means what the pointer
// rule says at the moment it is delivered, and one that means nothing is no input.

#include "screen/web/page_events.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace screen::web {
namespace {

struct Keys final : InputSink {
  void press(Key key) override { pressed.emplace_back(key.text()); }
  void type_text(std::string_view utf8) override { pressed.emplace_back(utf8); }
  void runtime_key(RuntimeKey) override { pressed.emplace_back("runtime key"); }
  bool go_to_step(std::string_view step) override {
    pressed.emplace_back("step " + std::string(step));
    return step != "nowhere";
  }
  void set_autoplay(bool on) override { pressed.emplace_back(on ? "autoplay" : "no autoplay"); }
  bool go_to_moment(std::size_t moment) override {
    pressed.emplace_back("moment " + std::to_string(moment));
    return true;
  }
  void service_soon() override {}
  std::vector<std::string> pressed;
};

TEST(PageEvents, APressOnThePictureIsASpaceWhereKeysAreReadAndNothingAtAMenu) {
  PageEvents events;
  Keys sink;
  events.pointer();
  EXPECT_FALSE(events.deliver(sink, ReadInfo::Kind::Line)) << "a menu: no input";
  EXPECT_TRUE(events.empty());
  events.pointer();
  EXPECT_TRUE(events.deliver(sink, ReadInfo::Kind::Keys));
  events.pointer();
  events.text("2");
  EXPECT_TRUE(events.deliver(sink, std::nullopt)) << "while the program runs";
  EXPECT_EQ(sink.pressed, (std::vector<std::string>{" ", " ", "2"}));
}

TEST(PageEvents, AStepAndAutoplayReachTheRuntimeInTheirPlaceAmongTheKeys) {
  PageEvents events;
  Keys sink;
  events.set_autoplay(true);
  events.go_to_step("A4-slide");
  events.text("x");
  EXPECT_TRUE(events.deliver(sink, ReadInfo::Kind::Keys));
  EXPECT_EQ(sink.pressed, (std::vector<std::string>{"autoplay", "step A4-slide", "x"}));
  events.go_to_step("nowhere");
  EXPECT_FALSE(events.deliver(sink, ReadInfo::Kind::Keys)) << "a name of no step is no input";
}

// A drag asks for a moment at every pointer move: those not yet delivered give way to the
// latest, so that the lesson goes to where the pointer is, not through where it was; a moment
// asked after other input is another.
TEST(PageEvents, MomentsNotYetDeliveredGiveWayToTheLatest) {
  PageEvents events;
  Keys sink;
  for (const std::size_t moment : {3u, 9u, 40u}) events.go_to_moment(moment);
  events.text("x");
  events.go_to_moment(41);
  events.go_to_moment(7);
  EXPECT_TRUE(events.deliver(sink, std::nullopt));
  EXPECT_EQ(sink.pressed, (std::vector<std::string>{"moment 40", "x", "moment 7"}));
}

// The pause, the pace and the frame steps are the runtime's alone: the page's offer to go on stays,
// as it does when the page pauses a hidden lesson. Back, Skip and the lesson's keys answer it.
TEST(PageEvents, ThePauseAndThePaceAreForTheRuntimeAloneAndBackAndSkipForTheLesson) {
  PageEvents events;
  using enum PageEvents::KeyDown;
  struct Case {
    const char* key;
    Modifiers modifiers;
    PageEvents::KeyDown taken;
  };
  for (const Case& c :
       {Case{"Pause", {}, ForTheRuntime}, Case{"p", {.ctrl = true}, ForTheRuntime},
        Case{"F11", {.ctrl = true}, ForTheRuntime}, Case{"ArrowUp", {.ctrl = true}, ForTheRuntime},
        Case{"ArrowLeft", {.shift = true}, ForTheRuntime},
        Case{"ArrowRight", {.shift = true}, ForTheRuntime},
        Case{"ArrowLeft", {.ctrl = true}, Taken}, Case{"ArrowRight", {.ctrl = true}, Taken},
        Case{"Enter", {}, Taken}}) {
    EXPECT_EQ(events.key_down(c.key, c.modifiers, false), c.taken) << c.key;
  }
}

// A control with the focus keeps the keys it uses; the runtime's own keys still reach the
// runtime, a held one taken as it is anywhere.
TEST(PageEvents, AControlKeepsTheProgramsKeysButNotTheRuntimes) {
  PageEvents events;
  Keys sink;
  constexpr auto kOnControl = PageEvents::Keys::RuntimeOnly;
  using enum PageEvents::KeyDown;
  EXPECT_EQ(events.key_down("Enter", {}, false, kOnControl), Browser);
  EXPECT_EQ(events.key_down("ArrowDown", {}, false, kOnControl), Browser);
  EXPECT_EQ(events.key_down("Pause", {}, false, kOnControl), ForTheRuntime);
  EXPECT_EQ(events.key_down("p", {.ctrl = true}, false, kOnControl), ForTheRuntime);
  EXPECT_EQ(events.key_down("F12", {.ctrl = true}, false, kOnControl), ForTheRuntime);
  EXPECT_EQ(events.key_down("ArrowRight", {.ctrl = true}, false, kOnControl), Taken);
  EXPECT_EQ(events.key_down("Pause", {}, true, kOnControl), Taken) << "held";
  EXPECT_EQ(events.key_down("F11", {}, false, kOnControl), ToggleFullscreen);
  EXPECT_EQ(events.key_down("Enter", {.alt = true}, false, kOnControl), ToggleFullscreen);
  events.deliver(sink, ReadInfo::Kind::Keys);
  EXPECT_EQ(sink.pressed, std::vector<std::string>(4, "runtime key"));
}

TEST(PageEvents, BackAndAStepChosenAreJumpsAndSkipAndKeysAreNot) {
  PageEvents events;
  Keys sink;
  events.key_down("ArrowRight", {.ctrl = true}, false);
  events.text("x");
  events.go_to_step("nowhere");
  events.deliver(sink, ReadInfo::Kind::Keys);
  EXPECT_FALSE(events.take_jump()) << "Skip, a key and a name of no step";
  events.key_down("ArrowLeft", {.ctrl = true}, false);
  events.deliver(sink, ReadInfo::Kind::Keys);
  EXPECT_TRUE(events.take_jump()) << "Back";
  EXPECT_FALSE(events.take_jump()) << "told once";
  events.go_to_step("A4-slide");
  events.deliver(sink, std::nullopt);
  EXPECT_TRUE(events.take_jump()) << "a step chosen";
}

TEST(PageEvents, AfterTheEndEnterAStepAMomentOrAutoplayStartAgain) {
  PageEvents events;
  EXPECT_FALSE(events.take_restart()) << "nothing yet";
  events.key_down("a", {}, false);
  EXPECT_FALSE(events.take_restart()) << "a key but Enter";
  events.key_down("Enter", {}, false);
  const auto enter = events.take_restart();
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->step, "");
  EXPECT_FALSE(enter->autoplay);
  events.go_to_step("A5-menu");
  EXPECT_EQ(events.take_restart()->step, "A5-menu");
  events.set_autoplay(false);
  EXPECT_FALSE(events.take_restart()) << "autoplay turned off starts nothing";
  events.set_autoplay(true);
  EXPECT_TRUE(events.take_restart()->autoplay);
  events.go_to_moment(40);
  EXPECT_EQ(events.take_restart()->moment, 40U) << "a moment on the timeline";
}

}  // namespace
}  // namespace screen::web
