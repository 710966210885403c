// The page's input as the program takes it: a press on the picture means what the pointer
// rule says at the moment it is delivered, and one that means nothing is no input.

#include "screen/web/page_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screen::web {
namespace {

struct Keys final : InputSink {
  void press(Key key) override { pressed.emplace_back(key.text()); }
  void type_text(std::string_view utf8) override { pressed.emplace_back(utf8); }
  void runtime_key(RuntimeKey) override {}
  bool go_to_step(std::string_view) override { return false; }
  void set_autoplay(bool) override {}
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

}  // namespace
}  // namespace screen::web
