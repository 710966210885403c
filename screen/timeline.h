#pragma once
// The lesson's timeline: every moment of the path where every menu goes on (the path autoplay
// takes, without its holds), in order: each frame presented before the first read, then each
// read followed by the frames of the animation after it, up to the last step's read.
//
// The program itself tells the moments: measure_timeline() (timeline_measure.h) runs it once,
// quietly, answering every read as autoplay does, up to the last of its guide's steps, and keeps
// that run's journal and the moment of every frame. Going to a moment then takes that journal for
// the session's own and replays it up to the moment's read or frame (SessionState::go_to_moment),
// so that the picture shown is exactly a plain run's at that moment, however the lesson went
// before.
//
// Where the lesson takes another path (a menu answered otherwise, a start again), a moment
// shown is placed by its step and frame: the step's read on the timeline, and as many frames
// after it as the timeline has there; the frames after the last step's read, where the
// lesson starts again, are placed as the frames before the first read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"
#include "journal.h"
#include "session_state.h"
#include "step_guide.h"

namespace screen {

class Timeline {
 public:
  // The moments of a run along the path: its journal up to the last step's read, and the
  // frames it presented (with `starts_afresh`, the last step's "start again" shows the first
  // frames again).
  Timeline(Journal journal, const std::vector<FrameSpot>& frames, bool starts_afresh);

  // The count of moments.
  std::size_t size() const { return moments_.size(); }
  // Moment `index`: the read it is or follows (-1: before the first), its frame (0: the read
  // itself) and when it came, as the journal has it.
  const FrameSpot& at(std::size_t index) const { return moments_.at(index); }
  // The steps in order, and the moment of each one's read.
  const std::vector<std::string>& steps() const { return steps_; }
  std::size_t step_moment(std::size_t step) const { return step_moments_.at(step); }
  // The step a moment is at or after (empty before the first read).
  std::string_view step_of(std::size_t index) const;
  // Where a moment shown (the step of the read begun last, and the frame after it) lies on
  // the timeline; nothing for a step it lacks.
  std::optional<std::size_t> moment_of(std::string_view step, std::size_t frame) const;

  // The run that went along the path, up to the last step's read.
  const Journal& journal() const { return journal_; }

 private:
  Journal journal_;
  std::vector<FrameSpot> moments_;
  std::vector<std::string> steps_;
  std::vector<std::size_t> step_moments_;
  bool starts_afresh_ = false;  // the last step's "start again" shows the first frames again
};

// A moment's name for a slider's value ("A4 · 回転 · 7 / 18", or "A4 · 回転" at its read), in
// the language of catalogs::language(). UTF-8.
std::string timeline_place(const FramePosition& position);

}  // namespace screen
