/*
 * Hands keys back in the order they came.
 */
#include "key_queue.h"

namespace screen {

bool KeyQueue::push(Key key) {
  if (size_ == kCapacity) return false;
  // Wraps past the end: head_ 60 with size_ 10 gives slot 6.
  keys_[(head_ + size_) % kCapacity] = key;
  ++size_;
  return true;
}

std::optional<Key> KeyQueue::pop() {
  if (size_ == 0) return std::nullopt;
  const Key key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return key;
}

}  // namespace screen
