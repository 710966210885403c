// The page's input as the program takes it: a press on the picture means what the pointer
// rule says at the moment it is delivered, and one that means nothing is no input.

#include "screen/web/page_events.h"

#include <gtest/gtest.h>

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

// Autoplay as the runtime has it: a key for the program ends it; a runtime key, a press that
// means nothing and text the program lacks do not.
TEST(PageEvents, AutoplayEndsWithAKeyForTheProgramOnly) {
  struct Case {
    const char* what;
    void (*give)(PageEvents&);
    std::optional<ReadInfo::Kind> read;
    bool still_on;
  };
  const Case cases[] = {
      {"Enter", [](PageEvents& e) { e.key_down("Enter", {}, false); }, ReadInfo::Kind::Keys, false},
      {"text", [](PageEvents& e) { e.text("1"); }, ReadInfo::Kind::Line, false},
      {"a tap at a key wait", [](PageEvents& e) { e.pointer(); }, ReadInfo::Kind::Keys, false},
      {"a tap at a menu", [](PageEvents& e) { e.pointer(); }, ReadInfo::Kind::Line, true},
      {"text the program lacks", [](PageEvents& e) { e.text("\u00e9"); }, std::nullopt, true},
      {"Pause", [](PageEvents& e) { e.key_down("Pause", {}, false); }, std::nullopt, true},
      {"a faster pace", [](PageEvents& e) { e.key_down("F12", {.ctrl = true}, false); },
       std::nullopt, true},
  };
  for (const Case& c : cases) {
    PageEvents events;
    Keys sink;
    events.set_autoplay(true);
    c.give(events);
    events.deliver(sink, c.read);
    EXPECT_EQ(events.autoplay(), c.still_on) << c.what;
  }
}

TEST(PageEvents, AfterTheEndEnterAStepOrAutoplayStartAgain) {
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
}

}  // namespace
}  // namespace screen::web
