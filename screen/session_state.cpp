/*
 * Turns each request to go somewhere into a target for the next run and a journal cut to match it.
 * The target is filled in before the cut, while the journal still holds the read it copies from.
 * take_target() hands it over once and leaves an empty one behind, so a run that nobody aimed
 * starts live.
 */
#include "session_state.h"

#include <utility>

namespace screen {

SessionState::SessionState(Options options)
    : autoplay(options.autoplay), pace(options.pace), guide_(std::move(options.guide)) {
  target_.step = std::move(options.start_step);
}

SessionState::Target SessionState::take_target() {
  journal_.start_run();
  return std::exchange(target_, {});
}

std::size_t SessionState::add_read(Journal::Moment at, std::string step, bool keys_pending,
                                   std::uint64_t phase) {
  const bool fresh = guide_.first_step_starts_afresh && !guide_.steps.empty() &&
                     step == guide_.steps.front() && !keys_pending;
  journal_.add_read(at, std::move(step), fresh, phase);
  const std::size_t index = journal_.reads().size() - 1;
  const std::size_t before =
      journal_.stands_for_first(index) ? journal_.fresh_read_before(index) : 0;
  if (before == 0) return index;
  // Forgetting reads renumbers the rest: with `before` 4, a landing at 6 becomes 2 and a new read
  // at 9 is returned as 5, while a landing below 4 is dropped.
  journal_.forget_up_to(before);
  if (back_landing_ && *back_landing_ >= before) {
    *back_landing_ -= before;
  } else {
    back_landing_.reset();
  }
  return index - before;
}

void SessionState::aim_at_read(std::size_t index) {
  const Journal::Read& read = journal_.reads().at(index);
  target_ = {index, read.at, read.step, 0, {}, std::nullopt, false};
  target_.from = journal_.stands_for_first(index) ? index : journal_.fresh_read_before(index);
  if (target_.from > 0) target_.from_read = journal_.reads()[target_.from];
}

void SessionState::go_back_to(std::size_t index) {
  aim_at_read(index);
  journal_.cut_at_read(index);
  back_landing_ = index;
}

void SessionState::go_to_frame(const FrameSpot& spot, bool count_frames) {
  target_ = {};
  if (spot.read >= 0) aim_at_read(static_cast<std::size_t>(spot.read));
  target_.frame = spot;
  target_.count_frames = count_frames;
  journal_.cut_at(spot.at);
  back_landing_.reset();
}

void SessionState::start_over() {
  journal_.clear();
  back_landing_.reset();
  target_ = {};
}

void SessionState::go_to_moment(const FrameSpot& spot, const Journal& path) {
  journal_ = path;
  if (spot.frame == 0) {
    go_back_to(static_cast<std::size_t>(spot.read));
  } else {
    go_to_frame(spot, false);
  }
  // go_back_to() has just set a landing; left in place, it would send a Back given while busy one
  // read too far.
  back_landing_.reset();
}

void SessionState::seek(std::string step) {
  start_over();
  target_.step = std::move(step);
}

}  // namespace screen
