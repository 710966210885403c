#pragma once
// A replay: the journal's keys typed into a quiet run at the moments they came, so that the
// deterministic program comes again to the reads it came to, up to the read a Back went to.
// It checks every read on the way against the journal: a program that does not do again
// what it did is found out rather than shown at a wrong read.

#include <cstddef>

#include "journal.h"
#include "key_queue.h"
#include "pacing_clock.h"

namespace screen {

class Replay {
 public:
  Replay(const Journal& journal, KeyQueue& keys, PacingClock& clock)
      : journal_(journal), keys_(keys), clock_(clock) {}

  // Queues the keys that came at `now`, and has the clock stop where the next one came.
  // False when the run has passed the moment of a key it has not typed.
  bool type_due(Journal::Moment now);
  // Whether read `index` of the journal began at `now`, after the keys that came before it.
  bool read_agrees(std::size_t index, Journal::Moment now) const;
  // Whether every key of the journal has been typed.
  bool typed_all() const { return cursor_ == journal_.entries().size(); }

 private:
  const Journal& journal_;
  KeyQueue& keys_;
  PacingClock& clock_;
  std::size_t cursor_ = 0;  // the next entry to type
};

}  // namespace screen
