#pragma once
// What lives across the runs of one session: the journal of the input, where the next run is
// to go, autoplay, the pace, the time frontends have been shown, and the read the last Back
// reached. The runtime's step control reads and changes it; the session's loop (session.h)
// only keeps it while it starts the program afresh.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal.h"
#include "step_guide.h"

namespace screen {

class Timeline;

// A frame of an animation: the read it follows (-1: the program's start), its place among
// the animation's frames (1 for the first) and the moment it was presented, as the journal
// has it.
struct FrameSpot {
  std::ptrdiff_t read = -1;
  std::size_t frame = 0;
  Journal::Moment at;
};

class SessionState {
 public:
  struct Options {
    StepGuide guide;
    std::string start_step;  // the step the first run starts at; empty for the start
    bool autoplay = false;   // answer every read by itself until a key answers one
    double pace = 1;         // the pace the first run starts at
  };

  // Where a run goes quietly (no presents, no waits, no sleeps) before it shows a read.
  struct Target {
    std::optional<std::size_t> read;  // replay the journal up to this read
    Journal::Moment at;               // the moment that read began
    std::string step;                 // its step; or without a read, answer as autoplay
                                      // does up to this step
    // The read the replay goes on from after the run's first read, which stands for it
    // (journal.h); 0 when it goes on from the first read itself.
    std::size_t from = 0;
    Journal::Read from_read;
    // Past that read (or from the start), quietly on to this frame, shown paused; with
    // `count_frames`, first on to the next read to count the animation's frames.
    std::optional<FrameSpot> frame;
    bool count_frames = false;
  };

  explicit SessionState(Options options);

  const StepGuide& guide() const { return guide_; }
  Journal& journal() { return journal_; }
  const Journal& journal() const { return journal_; }

  // A run starts: where it goes; the runs after it go nowhere unless told.
  Target take_target();
  // Journals a read that began at `at` and frame point phase `phase`, with keys pending or
  // not; its index in the journal.
  // A read that stands for the program's first read makes the journal forget the lesson
  // before the one before it, so that it keeps one lesson for Back besides the current one.
  std::size_t add_read(Journal::Moment at, std::string step, bool keys_pending,
                       std::uint64_t phase);
  // The next run replays the journal up to read `index` and drops what came after it.
  void go_back_to(std::size_t index);
  // The next run replays the journal up to frame `spot` and drops what came from it on.
  void go_to_frame(const FrameSpot& spot, bool count_frames);
  // The next run starts from the program's start, live, with an empty journal.
  void start_over();
  // The next run goes quietly to the read of `step`, answering as autoplay does.
  void seek(std::string step);
  // The next run replays `path` (the timeline's) up to its moment `spot`, which the run shows
  // paused at a frame (a read waits for its answer); the journal becomes `path`.
  void go_to_moment(const FrameSpot& spot, const Journal& path);
  // A live read waits for the user: a Back from here goes to the read before it.
  void read_waits() { back_landing_.reset(); }
  // The read the last Back reached, until a read waits.
  std::optional<std::size_t> back_landing() const { return back_landing_; }

  // What the runtime keeps from one run to the next.
  bool autoplay = false;
  double pace = 1;
  bool paused = false;
  double shown_seconds = 0;  // of the runs before, as frontends saw time pass
  // The pause is a frame step's: a key for the program ends it too.
  bool frame_held = false;
  // The moments of the path where every menu goes on, when known (timeline.h).
  std::shared_ptr<const Timeline> timeline;
  // Every frame the runs present, or would in a quiet run, is kept in `frames_seen`.
  bool log_frames = false;
  std::vector<FrameSpot> frames_seen;

 private:
  // Aims the next run at read `index` of the journal, as it began.
  void aim_at_read(std::size_t index);

  StepGuide guide_;
  Journal journal_;
  Target target_;
  std::optional<std::size_t> back_landing_;
};

}  // namespace screen
