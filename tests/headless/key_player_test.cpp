/*
 * Checks how a KeyPlayer hands a parsed key script to an input sink. Each test builds a player
 * from script text, calls next_for_read for a read that wants a key and service for the moments
 * between reads, then compares the sink's log since the last take. Plain keys come one for each
 * read that returns true, while a bracketed group comes whole, at the next service or read once
 * the item before it has been given. The log keeps call order, so the sequence of reads, services
 * and takes in a test is part of what it checks.
 */
#include "screen/headless/key_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screen::headless {
namespace {

// Records what reaches the runtime, one entry per call.
class RecordingSink final : public InputSink {
 public:
  // The key's text goes in raw, so Enter is logged as "press \r" and Esc as "press \x1b".
  void press(Key key) override { events.push_back("press " + std::string(key.text())); }
  void type_text(std::string_view utf8) override { events.push_back("type " + std::string(utf8)); }
  void runtime_key(RuntimeKey key) override {
    // Pause and full-screen keys would be logged as "other", so one that got through to the sink
    // would break the expected list.
    events.push_back(key == RuntimeKey::Faster   ? "faster"
                     : key == RuntimeKey::Slower ? "slower"
                     : key == RuntimeKey::Back   ? "back"
                     : key == RuntimeKey::Skip   ? "skip"
                                                 : "other");
  }
  void service_soon() override { events.push_back("soon"); }
  // This and set_autoplay leave the log unchanged.
  bool go_to_step(std::string_view) override { return false; }
  void set_autoplay(bool) override {}

  // The events since the last call.
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Pace keys are dropped unless a test passes true for pass_pace.
KeyPlayer player(const char* script, bool pass_pace = false) {
  return KeyPlayer(parse_key_script(script), pass_pace);
}

TEST(KeyPlayer, TypesOneKeyPerReadUntilTheScriptIsUsedUp) {
  KeyPlayer keys = player("a <CR> 漢");
  RecordingSink sink;
  EXPECT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type a"});
  EXPECT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"press \r"});
  EXPECT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type 漢"});
  EXPECT_FALSE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{});
}

TEST(KeyPlayer, ServicesTypeNothingWhileTheNextKeyWaitsForARead) {
  KeyPlayer keys = player("a b");
  RecordingSink sink;
  keys.service(sink);
  EXPECT_EQ(sink.take(), Events{});
  ASSERT_TRUE(keys.next_for_read(sink));
  keys.service(sink);
  // The log covers the read and the service after it: b stays with the player until a second read
  // asks for it.
  EXPECT_EQ(sink.take(), Events{"type a"});
}

TEST(KeyPlayer, ALeadingBusyGroupReachesTheQueueAtTheFirstService) {
  KeyPlayer keys = player("[x <Esc>] a");
  RecordingSink sink;
  keys.service(sink);
  // No key comes before the group, so it is due at once, and one service delivers both its keys.
  EXPECT_EQ(sink.take(), (Events{"type x", "press \x1b"}));
  keys.service(sink);
  EXPECT_EQ(sink.take(), Events{});
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type a"});
}

TEST(KeyPlayer, ABusyGroupAfterAKeyAsksForTheNextServiceAndArrivesThere) {
  KeyPlayer keys = player("a [x][y] b");
  RecordingSink sink;
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), (Events{"type a", "soon"}));
  keys.service(sink);  // both groups: no read comes between them
  EXPECT_EQ(sink.take(), (Events{"type x", "type y"}));
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type b"});
}

TEST(KeyPlayer, AReadBeforeAnyServiceTakesTheDueGroupFirst) {
  KeyPlayer keys = player("a [x y] b");
  RecordingSink sink;
  ASSERT_TRUE(keys.next_for_read(sink));
  sink.take();
  ASSERT_TRUE(keys.next_for_read(sink));
  // The due group answers this read by itself; b is left for the third.
  EXPECT_EQ(sink.take(), (Events{"type x", "type y"}));
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type b"});
}

TEST(KeyPlayer, RuntimeKeysAreNeverReadAndOnlyThePaceKeysPassWithRealtime) {
  const char* script = "<Pause> <C-P> a <C-F12> <F11> <A-CR> [<C-F11> y] b <C-F11>";
  for (const bool pass_pace : {false, true}) {
    KeyPlayer keys = player(script, pass_pace);
    RecordingSink sink;
    // The leading <Pause> and <C-P> are passed over within this one read, which goes on to a.
    ASSERT_TRUE(keys.next_for_read(sink));
    // The pace key after `a` takes effect with `a`, for the animation that follows its read.
    const Events after_a =
        pass_pace ? Events{"type a", "faster", "soon"} : Events{"type a", "soon"};
    EXPECT_EQ(sink.take(), after_a);
    keys.service(sink);
    EXPECT_EQ(sink.take(), pass_pace ? (Events{"slower", "type y"}) : Events{"type y"});
    ASSERT_TRUE(keys.next_for_read(sink));
    // The trailing <C-F11> is used up along with b in both modes, so the next read finds nothing
    // and returns false.
    EXPECT_EQ(sink.take(), pass_pace ? (Events{"type b", "slower"}) : Events{"type b"});
    EXPECT_FALSE(keys.next_for_read(sink));
  }
}

TEST(KeyPlayer, BackAndSkipAreGivenAtAReadOrWithTheirGroupLikeKeys) {
  KeyPlayer keys = player("a <C-Left> <C-Right> [<C-Right> x] b");
  RecordingSink sink;
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type a"});  // not yet: Back waits for the next read
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"back"});
  ASSERT_TRUE(keys.next_for_read(sink));
  // Skip answers a read of its own, as Back did, and then asks for a service because a group comes
  // next.
  EXPECT_EQ(sink.take(), (Events{"skip", "soon"}));
  keys.service(sink);
  EXPECT_EQ(sink.take(), (Events{"skip", "type x"}));
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type b"});
}

TEST(KeyPlayer, AGroupWithNoKeyToReadDoesNotAnswerARead) {
  KeyPlayer keys = player("[<Pause>] [] a");
  RecordingSink sink;
  // A group holding only a dropped key and an empty group are both passed over, and the same read
  // reaches a.
  ASSERT_TRUE(keys.next_for_read(sink));
  EXPECT_EQ(sink.take(), Events{"type a"});
  EXPECT_FALSE(player("<Pause> [<C-F12>]").next_for_read(sink));
}

}  // namespace
}  // namespace screen::headless
