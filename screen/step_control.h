#pragma once
// The runtime's steps in one run of the program: it journals the input, has a replay reach a
// read again, runs quietly through a skipped animation or up to a step to start at, and
// carries out Back and the choice of a step. The runtime calls it at every input call, event
// service and read; it never calls the frontend.
//
// A run is live, or quiet until a read begins: a replay (replay.h: the journal's keys typed
// at their moments, up to the read a Back went to), a seek (autoplay's answers up to a named
// step) or a skip (no input at all, up to the next read). While a run is quiet the runtime
// presents nothing, waits for nothing and never sleeps; the read where it ends is shown as
// it began. Back and the choice of a step start the program afresh: act() throws
// ProgramRestart. What outlasts the run is in the session's state (session_state.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "autoplay.h"
#include "frame_control.h"
#include "frontend.h"
#include "journal.h"
#include "key_queue.h"
#include "pacing_clock.h"
#include "replay.h"
#include "session_state.h"

namespace screen {

class StepControl {
 public:
  // Without a session's state every run is live, and Back, Skip and autoplay do nothing.
  StepControl(SessionState* state, PacingClock& clock, KeyQueue& keys, FrameControl& frames);

  bool quiet() const { return mode_ != Mode::Live; }
  // Whether the program's operations are new ones: false while a replay repeats them.
  bool traced() const { return mode_ != Mode::Replay; }
  // The services counted before the run became live after a replay.
  std::uint64_t replayed_services() const { return replayed_services_; }
  // The time frontends see: it counts the services of live runs only, so it never goes back.
  double shown_seconds() const;

  // The program called for input: inkey(), a read began, a read takes a key.
  void input_call() { ++calls_; }
  // A key from the frontend: queued and journaled; it ends autoplay.
  void add_user_key(Key key);

  // At an event service of a quiet run: the replayed keys that came at this moment.
  void at_quiet_service();
  // At a read of a quiet run with no key pending: the keys it took. Ends the run (status 1)
  // when there are none, which a deterministic program never comes to.
  void supply_quiet_keys(const ReadInfo& read);
  // A read begins: the name of its step, valid until the next read. A quiet run that reaches
  // its read becomes live here.
  std::string_view begin_read(ReadInfo::Kind kind, std::string_view prompt);
  // The program reached its end while quiet: fine after a skip, a failure otherwise.
  void program_ends();

  // A live read waits for input: between these calls Back goes to the read before.
  void wait_begins();
  void wait_ends() { at_read_ = false; }
  bool waiting() const { return at_read_; }
  // The step of the read begun last.
  std::string_view step() const { return step_; }
  Autoplay& autoplay() { return autoplay_; }
  const Autoplay& autoplay() const { return autoplay_; }
  // Types autoplay's answer to `read`, journaled as the user's keys are.
  void answer_as_autoplay(const ReadInfo& read);

  // A frame was presented at a frame point, or would have been in a quiet run; true when a
  // replay reached the frame it goes to, and the run became live there.
  bool frame_shown();
  // At a frame a frame step showed, paused: where the count of its animation's frames is not
  // known, the program starts afresh to count them and comes back to it (throws
  // ProgramRestart).
  void count_frames();

  // Input from the frontend, acted on by act().
  void back() { ++backs_; }
  void frame_back() { frame_back_ = true; }
  void skip() { skip_ = true; }
  bool go_to_step(std::string_view step);
  // Goes to moment `index` of the session's timeline (timeline.h); false, doing nothing,
  // without a timeline or past its end.
  bool go_to_moment(std::size_t index);
  // After the frontend gave input: a Back, a chosen step or moment starts the program afresh
  // (throws ProgramRestart); a Skip makes the run quiet up to the next read (at a key wait
  // after a Space; at a line read it does nothing). `read` is the read waiting, or nullptr
  // while the program is busy.
  void act(const ReadInfo* read);

 private:
  enum class Mode { Live, Replay, Seek, Skip };

  Journal::Moment now() const { return {clock_.services(), calls_}; }
  void add_key(Key key);
  void become_quiet(Mode mode);
  void become_live();
  bool reaches_target() const;
  // The read a Back given now goes to; negative for the program's start.
  std::ptrdiff_t back_target();
  // Keeps in the session's state what the next run takes from this one.
  void save();
  [[noreturn]] void restart();
  void go_frame_back();
  [[noreturn]] void go_to_moment_chosen();
  // A read of the journal began: the frames shown so far were the animation before it.
  void note_read(std::size_t index, bool follows);
  // The frames shown since the read begun last, as the journal keeps them.
  Journal::Frames journaled_frames() const;
  // A run that counted the frames of an animation goes on to the frame it aims at.
  [[noreturn]] void frames_counted();
  [[noreturn]] void fail() const;

  SessionState* state_;
  PacingClock& clock_;
  KeyQueue& keys_;
  FrameControl& frames_;
  Autoplay autoplay_;
  std::optional<Replay> replay_;
  Mode mode_ = Mode::Live;
  std::string target_step_;           // the step a quiet run goes to (for a seek, and for messages)
  Journal::Moment target_at_;         // the moment the read a replay goes to began
  std::uint64_t calls_ = 0;           // input calls so far
  std::size_t reads_ = 0;             // reads begun in this run
  std::ptrdiff_t last_read_ = -1;     // the journal's index of the read begun last
  std::string step_;                  // the step of the read begun last
  double shown_base_ = 0;             // seconds shown before this run
  std::uint64_t quiet_since_ = 0;     // services when the quiet stretch began
  std::uint64_t quiet_services_ = 0;  // services of the quiet stretches before
  std::uint64_t replayed_services_ = 0;
  bool at_read_ = false;
  int backs_ = 0;  // Backs given since the last act()
  bool skip_ = false;
  bool frame_back_ = false;
  std::optional<std::string> chosen_step_;
  std::optional<std::size_t> chosen_moment_;
};

}  // namespace screen
