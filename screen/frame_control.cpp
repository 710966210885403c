/*
 * Groups the moments of the frames shown by the read they follow, and tells when the run reaches
 * the frame it aims at.
 */
#include "frame_control.h"

#include <utility>

namespace screen {

void FrameControl::aim(std::optional<FrameSpot> spot, bool counting) {
  aim_ = std::move(spot);
  counting_ = aim_.has_value() && counting;
}

void FrameControl::read_begins(std::ptrdiff_t read, bool follows) {
  // Where the run skipped reads, the group is marked unknown, so that back_target() asks the
  // journal instead of taking the empty list for an animation without frames.
  previous_ = follows ? std::move(current_) : Animation{{}, {}, false};
  previous_.read = read - 1;  // the journal may have renumbered its reads
  current_ = {read, {}, true};
}

bool FrameControl::frame_shown(Journal::Moment at) {
  current_.frames.push_back(at);
  // The moment is already added, so the first frame after a read is number 1.
  return aim_ && !counting_ && aim_->read == current_.read && aim_->frame == frame();
}

std::optional<std::size_t> FrameControl::frames() const {
  const auto frames = counted(current_.read);
  if (!frames) return std::nullopt;
  return frames->count;
}

std::optional<Journal::Frames> FrameControl::counted(std::ptrdiff_t read) const {
  if (state_ == nullptr) return std::nullopt;
  return state_->journal().frames_after(read);
}

std::optional<Journal::Moment> FrameControl::frame_moment() const {
  if (current_.frames.empty()) return std::nullopt;
  return current_.frames.back();
}

}  // namespace screen
