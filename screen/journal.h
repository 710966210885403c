#pragma once
// The input of one run of the program, as it came: every key that reached the program's
// queue, with the moment it came, and the moment every read began. The program is
// deterministic, so typing the same keys at the same moments into a fresh run brings it to
// the same reads with the same screens.
//
// A moment is the count of event services and the count of the program's calls for input
// (each inkey, each read begun, each key a read takes) so far: two keys that came at the
// same service but on either side of a drain of the queue have different moments.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "key.h"

namespace screen {

class Journal {
 public:
  struct Moment {
    std::uint64_t services = 0;
    std::uint64_t calls = 0;
    auto operator<=>(const Moment&) const = default;
  };
  struct Entry {
    Moment at;
    Key key;
  };
  struct Read {
    Moment at;
    std::size_t entries = 0;  // the keys that came before the read began
    std::string step;         // the step's name
  };

  void add_key(Moment at, Key key) { entries_.push_back({at, key}); }
  void add_read(Moment at, std::string step) {
    reads_.push_back({at, entries_.size(), std::move(step)});
  }

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<Read>& reads() const { return reads_; }

  // Keeps the run up to the moment read `index` began: the reads before it and the keys
  // that came before it.
  void cut_at_read(std::size_t index);
  void clear();

 private:
  std::vector<Entry> entries_;
  std::vector<Read> reads_;
};

}  // namespace screen
