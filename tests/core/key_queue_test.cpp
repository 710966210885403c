/*
 * Checks that KeyQueue is a bounded first-in, first-out queue: a push to a full queue is refused
 * and leaves the held keys alone, and a pop from an empty one gives nothing.
 */
#include "screen/key_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace screen {
namespace {

Key numbered(std::size_t i) {
  // The remainder keeps each key to one or two characters.
  return Key(std::to_string(i % 100));
}

TEST(KeyQueue, HoldsExactlyItsCapacityAndDropsTheNextKey) {
  KeyQueue queue;
  for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i) EXPECT_TRUE(queue.push(numbered(i)));
  EXPECT_FALSE(queue.push(Key("x")));
  EXPECT_EQ(queue.size(), KeyQueue::kCapacity);
  for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i) EXPECT_EQ(queue.pop(), numbered(i));
  EXPECT_EQ(queue.pop(), std::nullopt);
}

TEST(KeyQueue, KeepsOrderAcrossTheWrapAround) {
  KeyQueue queue;
  // Move the head most of the way round, then fill the ring so that it wraps.
  for (std::size_t i = 0; i < KeyQueue::kCapacity - 3; ++i) {
    // Each pair leaves the queue empty but moves its head on one place.
    queue.push(Key("a"));
    queue.pop();
  }
  for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i) ASSERT_TRUE(queue.push(numbered(i)));
  EXPECT_FALSE(queue.push(Key("x")));
  for (std::size_t i = 0; i < KeyQueue::kCapacity; ++i) ASSERT_EQ(queue.pop(), numbered(i));
  EXPECT_TRUE(queue.empty());
}

TEST(KeyQueue, TwoByteKeysKeepBothBytes) {
  KeyQueue queue;
  // The explicit length is needed: read as a C string, the literal would end at its leading zero
  // byte.
  queue.push(Key(std::string_view("\0H", 2)));
  EXPECT_EQ(queue.pop()->text(), std::string_view("\0H", 2));
}

}  // namespace
}  // namespace screen
