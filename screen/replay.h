#pragma once
// A replay: the journal's keys typed into a quiet run at the moments they came, so that the
// deterministic program comes again to the reads it came to, up to the read a Back went to.
// It checks every read on the way against the journal: a program that does not do again
// what it did is found out rather than shown at a wrong read.
//
// A replay that goes on from a later read standing for the first (journal.h) types the keys
// that came before the first read, and from the run's first read on those that came after
// that later read, at their moments moved by the difference; its frame points fall after the
// run's first read where they fell after that later read.

#include <cstddef>

#include "journal.h"
#include "key_queue.h"
#include "pacing_clock.h"

namespace screen {

class Replay {
 public:
  // Goes on from read `from` of the journal (as it began: `from_read`) after the first.
  Replay(Journal& journal, std::size_t from, const Journal::Read& from_read, KeyQueue& keys,
         PacingClock& clock)
      : journal_(journal), from_(from), from_read_(from_read), keys_(keys), clock_(clock) {}

  // Queues the keys that came at `now`, and has the clock stop where the next one came.
  // False when the run has passed the moment of a key it has not typed.
  bool type_due(Journal::Moment now);
  // Whether read `index` of this run began at `now` as its read in the journal began, after
  // the keys that came before it; past the journal's reads (the read the replay goes to)
  // true; and where the frame points stood as they stood. At the run's first read the replay
  // goes on from the read it goes on from.
  bool read_agrees(std::size_t index, Journal::Moment now);
  // The journal's index of read `index` of this run.
  std::size_t journal_read(std::size_t index) const { return from_ + index; }
  // Whether every key of the journal has been typed.
  bool typed_all() const { return cursor_ == journal_.entries().size(); }

 private:
  Journal& journal_;
  std::size_t from_;
  Journal::Read from_read_;
  KeyQueue& keys_;
  PacingClock& clock_;
  std::size_t cursor_ = 0;  // the next entry to type
};

}  // namespace screen
