#pragma once
// The frames of one run: every picture presented at a frame point that differs from the one
// before (a quiet run counts the pictures it would have presented), grouped by the read they
// follow, so that a frame can be named ("7 of 18 after A4-turn") and reached again.
//
// One frame back pauses and shows the frame before the one shown: the program starts afresh
// and a replay goes quietly to that frame's moment, where the run becomes live, paused
// (session_state.h). Before an animation's first frame is the read that started it; before
// a read is the last frame of the animation before it. One frame on pauses and lets the
// program run live to its next frame. At a read waiting for its answer neither does anything
// but the first.
//
// The animation's count of frames comes from a run that passed through it to the next read,
// or, where none did, from one that goes there quietly once (Target::count_frames) before the
// frame is shown. The journal keeps it with the moment of its last frame, which a run that
// went on from a later read (and so did not see the animation before it) can go back to.

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "journal.h"
#include "session_state.h"

namespace screen {

class FrameControl {
 public:
  // Where a frame back goes: nowhere, to a read of the journal, or to a frame.
  using BackTarget = std::variant<std::monostate, std::size_t, FrameSpot>;

  explicit FrameControl(SessionState* state) : state_(state) {}

  // The frame the run goes to after its replay, if any; with `counting`, it first counts the
  // frames of that frame's animation.
  void aim(std::optional<FrameSpot> spot, bool counting);
  const std::optional<FrameSpot>& aim() const { return aim_; }
  bool counting() const { return counting_; }

  // A read of the journal began; `follows` when it is the read after the one begun before in
  // this run (a replay that goes on from a later read does not see what came between).
  void read_begins(std::ptrdiff_t read, bool follows);
  // A frame was presented (or would have been, in a quiet run) at run moment `at`; whether it
  // is the frame the run is aimed at.
  bool frame_shown(Journal::Moment at);

  // Where a frame back goes from the frame shown, `at_read` when a read waits; moments of
  // the run are turned into the journal's by `journaled`.
  template <typename Journaled>
  BackTarget back_target(bool at_read, Journaled journaled) const;

  // The read the frames shown follow, the frame shown (0: the read's own picture) and the
  // animation's count of frames when known.
  std::ptrdiff_t read() const { return current_.read; }
  std::size_t frame() const { return current_.frames.size(); }
  std::optional<std::size_t> frames() const;
  // The moment of the frame shown, as the run has it.
  std::optional<Journal::Moment> frame_moment() const;

  // One frame on: the run goes on to its next frame and pauses there.
  void step_on() { stepping_on_ = true; }
  bool stepping_on() const { return stepping_on_; }
  void stop_stepping() { stepping_on_ = false; }

  // The pause is a frame step's (it outlasts the run in the session's state).
  bool held() const { return state_ != nullptr && state_->frame_held; }
  void hold(bool on) {
    if (state_ != nullptr) state_->frame_held = on;
  }
  // A frame step has shown a frame: the frontend has yet to be told.
  void mark_landed() { landed_ = true; }
  bool take_landed() { return std::exchange(landed_, false); }

 private:
  struct Animation {
    std::ptrdiff_t read = -1;             // the read it follows
    std::vector<Journal::Moment> frames;  // run moments
    bool known = true;                    // false when the run did not see it
  };

  // The frames of the animation after `read` as the journal keeps them, when counted.
  std::optional<Journal::Frames> counted(std::ptrdiff_t read) const;

  SessionState* state_;
  Animation current_, previous_{-2, {}, false};
  std::optional<FrameSpot> aim_;
  bool counting_ = false;
  bool stepping_on_ = false;
  bool landed_ = false;
};

template <typename Journaled>
FrameControl::BackTarget FrameControl::back_target(bool at_read, Journaled journaled) const {
  const auto spot = [&](const Animation& animation, std::size_t frame) -> BackTarget {
    return FrameSpot{animation.read, frame, journaled(animation.frames[frame - 1])};
  };
  const auto read = [](std::ptrdiff_t index) -> BackTarget {
    if (index < 0) return std::monostate{};
    return static_cast<std::size_t>(index);
  };
  if (!at_read && current_.frames.size() > 1) return spot(current_, current_.frames.size() - 1);
  if (!at_read && current_.frames.size() == 1) return read(current_.read);
  // The read's own picture is shown: before it, the last frame of the animation before it,
  // as this run showed it or, where it did not see it, as the journal keeps it.
  if (!previous_.known) {
    const auto before = counted(current_.read - 1);
    if (!before || before->count == 0) return read(current_.read - 1);
    return FrameSpot{current_.read - 1, before->count, before->last};
  }
  if (previous_.frames.empty()) return read(previous_.read);
  return spot(previous_, previous_.frames.size());
}

}  // namespace screen
