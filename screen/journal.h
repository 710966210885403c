#pragma once
// The input of one run of the program, as it came: every key that reached the program's
// queue, with the moment it came, and the moment every read began. The program is
// deterministic, so typing the same keys at the same moments into a fresh run brings it to
// the same reads with the same screens.
//
// A moment is the count of event services and the count of the program's calls for input
// (each inkey, each read begun, each key a read takes) so far: two keys that came at the
// same service but on either side of a drain of the queue have different moments.
//
// A read marked fresh began as the program's first read began (the program says which:
// a lesson started again from its start, with no key pending). From the first read of a
// fresh run a replay may go on as from any later fresh read, the moments moved by the
// difference; so the journal need keep nothing from before the fresh read before the last.
// The run going on then counts its moments from another start than the journal: the
// journal moves them as it takes them (start_run(), go_on_from()), and its frame points
// from where they stood at the later read (Read::phase).

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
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
  // The frames of an animation: how many, and the moment of the last.
  struct Frames {
    std::size_t count = 0;
    Moment last;
  };
  struct Read {
    Moment at;
    std::size_t entries = 0;  // the keys that came before the read began
    std::string step;         // the step's name
    bool fresh = false;       // began as the first read began
    // Where the frame points stood when it began (PacingClock::phase()): which pictures the
    // animation after it presents depends on it.
    std::uint64_t phase = 0;
    // The frames of the animation after the read, once a run has counted them.
    std::optional<Frames> frames_after;
  };

  // A key, and a read, at the run's moment `at`.
  void add_key(Moment at, Key key) { entries_.push_back({journaled(at), key}); }
  void add_read(Moment at, std::string step, bool fresh = false, std::uint64_t phase = 0) {
    reads_.push_back({journaled(at), entries_.size(), std::move(step), fresh, phase, {}});
  }

  // A run starts: its moments are the journal's.
  void start_run() { run_from_ = journal_from_ = {}; }
  // The run's moment `run_at` is the journal's moment `journal_at`, and so are the moments
  // after it, moved by the same difference.
  void go_on_from(Moment run_at, Moment journal_at);
  // A moment of the run as the journal has it, and a moment of the journal as the run
  // comes to it.
  Moment journaled(Moment run_at) const { return moved(run_at, run_from_, journal_from_); }
  Moment in_run(Moment journal_at) const { return moved(journal_at, journal_from_, run_from_); }

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<Read>& reads() const { return reads_; }

  // Keeps the run up to the moment read `index` began: the reads before it and the keys
  // that came before it.
  void cut_at_read(std::size_t index);
  // Keeps the run up to moment `at`: the reads begun before it and the keys that came before
  // it (a key that came at `at` came after what was shown then).
  void cut_at(Moment at);
  void clear();

  // The frames of the animation after read `index` (-1: before the first read), when known;
  // the last one's moment as the journal has it.
  std::optional<Frames> frames_after(std::ptrdiff_t index) const;
  void set_frames_after(std::ptrdiff_t index, Frames frames);

  // Whether read `index` (after the first) may stand for the first read: both are fresh.
  bool stands_for_first(std::size_t index) const;
  // The last read before `index` that may stand for the first read; 0 when there is none.
  std::size_t fresh_read_before(std::size_t index) const;
  // Forgets the reads after the first up to read `index`, which may stand for the first:
  // read `index` becomes the first read, and the moments after it move by the difference.
  void forget_up_to(std::size_t index);
  // `at`, a moment after read `from` began, moved to where it is after read `to` began.
  static Moment moved(Moment at, Moment from, Moment to) {
    return {at.services - from.services + to.services, at.calls - from.calls + to.calls};
  }

 private:
  std::vector<Entry> entries_;
  std::vector<Read> reads_;
  std::optional<Frames> frames_first_;  // of the animation before the first read
  Moment run_from_, journal_from_;      // journal moment = run moment - run_from_ + journal_from_
};

}  // namespace screen
