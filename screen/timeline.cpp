/*
 * Merges a run's frames and reads into one ordered list of moments, and finds the moment for a
 * given step and frame. The constructor notes in step_moments_ where each read landed; the lookups
 * rely on steps_ and step_moments_ sharing their indexes.
 */
#include "timeline.h"

#include <algorithm>
#include <utility>

#include "frame_place.h"

namespace screen {
Timeline::Timeline(Journal journal, const std::vector<FrameSpot>& frames, bool starts_afresh)
    : journal_(std::move(journal)), starts_afresh_(starts_afresh) {
  const auto& reads = journal_.reads();
  std::size_t next_read = 0;
  const auto add_reads_up_to = [&](std::ptrdiff_t read) {
    for (; static_cast<std::ptrdiff_t>(next_read) <= read && next_read < reads.size();
         ++next_read) {
      step_moments_.push_back(moments_.size());
      steps_.push_back(reads[next_read].step);
      moments_.push_back({static_cast<std::ptrdiff_t>(next_read), 0, reads[next_read].at});
    }
  };
  for (const FrameSpot& frame : frames) {
    add_reads_up_to(frame.read);
    // The frames after the last read are not the path's: the run ended there.
    if (frame.read + 1 < static_cast<std::ptrdiff_t>(reads.size())) moments_.push_back(frame);
  }
  add_reads_up_to(static_cast<std::ptrdiff_t>(reads.size()) - 1);
}

std::string_view Timeline::step_of(std::size_t index) const {
  const std::ptrdiff_t read = at(index).read;
  return read < 0 ? std::string_view() : std::string_view(steps_[static_cast<std::size_t>(read)]);
}

std::optional<std::size_t> Timeline::moment_of(std::string_view step, std::size_t frame) const {
  // Without reads the constructor keeps no moments, so past this check steps_ and step_moments_
  // have a first and a last element.
  if (moments_.empty()) return std::nullopt;
  const bool starting_again = starts_afresh_ && frame > 0 && step == steps_.back();
  if (step.empty() || starting_again) {
    // With two frames before the first read, `before` is 2: frame 1 gives moment 0, and frame 2 or
    // later gives moment 1.
    const std::size_t before = step_moments_.front();
    // The read itself of an empty step is no frame: the first moment.
    return before == 0 || frame == 0 ? 0 : std::min(frame, before) - 1;
  }
  const auto found = std::find(steps_.begin(), steps_.end(), step);
  if (found == steps_.end()) return std::nullopt;
  const auto index = static_cast<std::size_t>(found - steps_.begin());
  // With reads at moments 2 and 4, frame 5 of the first step stops at moment 3, the last before
  // the next read.
  const std::size_t last =
      index + 1 < steps_.size() ? step_moments_[index + 1] - 1 : moments_.size() - 1;
  return std::min(step_moments_[index] + frame, last);
}

std::string timeline_place(const FramePosition& position) {
  if (position.frame == 0) return step_words(position.label);
  FramePosition stepped = position;
  stepped.stepped = true;
  return frame_place(stepped);
}

}  // namespace screen
