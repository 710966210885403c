#pragma once
// The keys pressed but not yet read: a ring of fixed capacity. A key pressed while the ring
// is full is dropped, as a keyboard buffer drops it.

#include <array>
#include <cstddef>
#include <optional>

#include "key.h"

namespace screen {

class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 64;

  // False (and the key dropped) when the queue is full.
  bool push(Key key);
  std::optional<Key> pop();
  void clear() { head_ = size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::array<Key, kCapacity> keys_{};
  std::size_t head_ = 0;  // index of the oldest key
  std::size_t size_ = 0;
};

}  // namespace screen
