/*
 * Carries one run through its quiet and live stretches. The constructor takes the session's target
 * and picks the mode; begin_read(), frame_shown() and program_ends() decide when a quiet stretch
 * ends, and fail() ends a run that departs from the journal. back(), skip() and the like only
 * leave marks, which act() carries out later, mostly by writing a new target into the session's
 * state and throwing ProgramRestart. Whatever must outlast the run is saved before that throw.
 */
#include "step_control.h"

#include <utility>
#include <variant>

#include "program_exit.h"
#include "program_restart.h"
#include "timeline.h"

namespace screen {
namespace {

// A seek that has begun this many reads without reaching its step never will.
constexpr std::size_t kSeekReads = 1000;

}  // namespace

// take_target() also starts the journal's new run, so it is called once, before the replay is
// built on the journal. A read or frame target gives a replay even when a step name comes with it;
// a step name alone gives a seek; an empty target stays live.
StepControl::StepControl(SessionState* state, PacingClock& clock, KeyQueue& keys,
                         FrameControl& frames)
    : state_(state), clock_(clock), keys_(keys), frames_(frames), autoplay_(state, clock) {
  if (state_ == nullptr) return;
  clock_.restore(state_->pace, state_->paused);
  shown_base_ = state_->shown_seconds;
  SessionState::Target target = state_->take_target();
  target_step_ = std::move(target.step);
  target_at_ = target.at;
  frames_.aim(target.frame, target.count_frames);
  if (target.read || target.frame) {
    replay_.emplace(state_->journal(), target.from, target.from_read, keys_, clock_);
    become_quiet(Mode::Replay);
  } else if (!target_step_.empty()) {
    become_quiet(Mode::Seek);
  }
}

// Services of quiet stretches are subtracted, including one still under way. With 1000 services
// counted, 300 in finished quiet stretches and another begun at 900, `unseen` is 400 and this run
// adds 600.
double StepControl::shown_seconds() const {
  const std::uint64_t unseen =
      quiet_services_ + (quiet() ? clock_.services() - quiet_since_ : std::uint64_t{0});
  return shown_base_ + static_cast<double>(clock_.services() - unseen) /
                           static_cast<double>(PacingClock::kServicesPerSecond);
}

// --- input ---------------------------------------------------------------------------------

void StepControl::add_key(Key key) {
  keys_.push(key);
  if (state_ != nullptr) state_->journal().add_key(now(), key);
}

void StepControl::add_user_key(Key key) {
  add_key(key);
  autoplay_.set(false);
}

void StepControl::answer_as_autoplay(const ReadInfo& read) {
  for (const Key& key : autoplay_.answer(read)) add_key(key);
}

void StepControl::at_quiet_service() {
  if (mode_ == Mode::Replay && !replay_->type_due(now())) fail();
}

void StepControl::supply_quiet_keys(const ReadInfo& read) {
  if (mode_ == Mode::Replay && !replay_->type_due(now())) fail();
  if (mode_ == Mode::Seek) answer_as_autoplay(read);
  if (keys_.empty()) fail();
}

// --- reads ---------------------------------------------------------------------------------

std::string_view StepControl::begin_read(ReadInfo::Kind kind, std::string_view prompt) {
  if (state_ == nullptr) return {};
  const std::size_t index = reads_++;
  if (state_->guide().name) step_ = state_->guide().name(step_, kind, prompt);
  if (mode_ == Mode::Replay) {
    // `index` counts this run's reads, while `at` is the journal's number for the same read; they
    // can differ when the replay goes on from a later read.
    if (!replay_->read_agrees(index, now())) fail();
    const std::size_t at = replay_->journal_read(index);
    const auto& reads = state_->journal().reads();
    if (at < reads.size()) {
      if (reads[at].step != step_) fail();
      note_read(at, frames_.read() + 1 == static_cast<std::ptrdiff_t>(at));
      return step_;
    }
    // The journal was cut at the target, so a read beyond its end is where the replay must stop.
    // While counting, this read closes the animation; with a frame still aimed at, the animation
    // ended before reaching it.
    if (frames_.counting()) frames_counted();
    if (frames_.aim() || !reaches_target()) fail();
  }
  const std::size_t next = state_->journal().reads().size();
  const bool follows = frames_.read() + 1 == static_cast<std::ptrdiff_t>(next);
  // Done before add_read(), which may forget early reads and so shift the index that
  // frames_.read() refers to.
  if (follows) state_->journal().set_frames_after(frames_.read(), journaled_frames());
  note_read(state_->add_read(now(), step_, !keys_.empty(), clock_.phase()), follows);
  if (mode_ == Mode::Seek && index >= kSeekReads) fail();
  // A replay or a skip ends at this read; a seek goes on until the step names match.
  if (mode_ != Mode::Seek || step_ == target_step_) become_live();
  return step_;
}

void StepControl::note_read(std::size_t index, bool follows) {
  last_read_ = static_cast<std::ptrdiff_t>(index);
  frames_.read_begins(last_read_, follows);
}

// All three must hold: keys left to type, another service or input call count, or another step
// name each mean that the run has diverged. in_run() converts the journal's moment before it is
// compared with this run's.
bool StepControl::reaches_target() const {
  return replay_->typed_all() && now() == state_->journal().in_run(target_at_) &&
         step_ == target_step_;
}

void StepControl::program_ends() {
  if (frames_.counting()) frames_counted();
  if (mode_ != Mode::Skip) fail();
  become_live();
}

void StepControl::become_quiet(Mode mode) {
  mode_ = mode;
  quiet_since_ = clock_.services();
}

void StepControl::become_live() {
  if (mode_ == Mode::Live) return;
  if (mode_ == Mode::Replay) replayed_services_ = clock_.services();
  quiet_services_ += clock_.services() - quiet_since_;
  mode_ = Mode::Live;
  // Real time starts afresh here, so that the animation after this read keeps its pace.
  clock_.restart();
}

void StepControl::wait_begins() {
  at_read_ = true;
  autoplay_.wait_begins();
  if (state_ != nullptr) state_->read_waits();
}

// --- frames ----------------------------------------------------------------------------------

bool StepControl::frame_shown() {
  if (state_ == nullptr) return false;
  const bool reached = frames_.frame_shown(now());
  if (state_->log_frames)
    state_->frames_seen.push_back(
        {frames_.read(), frames_.frame(), state_->journal().journaled(now())});
  if (!reached) return false;
  // Reaching the frame is not enough: with keys left to type, or at another moment than the
  // journal's, the run has diverged.
  if (mode_ != Mode::Replay || !replay_->typed_all() ||
      state_->journal().journaled(now()) != frames_.aim()->at)
    fail();
  frames_.aim(std::nullopt, false);
  frames_.mark_landed();
  become_live();
  return true;
}

Journal::Frames StepControl::journaled_frames() const {
  const auto last = frames_.frame_moment();
  return {frames_.frame(), last ? state_->journal().journaled(*last) : Journal::Moment{}};
}

void StepControl::frames_counted() {
  state_->journal().set_frames_after(frames_.aim()->read, journaled_frames());
  save();
  state_->go_to_frame(*frames_.aim(), false);
  throw ProgramRestart{};
}

// The restarted run replays past this frame to the next read or the program's end, where
// frames_counted() journals the count and restarts once more, with counting off, to land on the
// frame.
void StepControl::count_frames() {
  if (state_ == nullptr || frames_.frames() || !frames_.frame_moment()) return;
  save();
  state_->go_to_frame(
      {frames_.read(), frames_.frame(), state_->journal().journaled(*frames_.frame_moment())},
      true);
  throw ProgramRestart{};
}

void StepControl::go_frame_back() {
  const auto to = frames_.back_target(
      at_read_, [this](Journal::Moment at) { return state_->journal().journaled(at); });
  if (std::holds_alternative<std::monostate>(to)) return;
  save();
  if (const auto* read = std::get_if<std::size_t>(&to)) {
    // A read reached waits for its answer: the pause of the frame steps ends there.
    state_->go_back_to(*read);
    state_->paused = false;
    state_->frame_held = false;
  } else {
    const FrameSpot& spot = std::get<FrameSpot>(to);
    state_->go_to_frame(spot, !state_->journal().frames_after(spot.read));
    state_->paused = true;
    state_->frame_held = true;
  }
  throw ProgramRestart{};
}

// --- Back, Skip and steps --------------------------------------------------------------------

bool StepControl::go_to_step(std::string_view step) {
  if (state_ == nullptr || !state_->guide().has_step(step)) return false;
  chosen_step_ = std::string(step);
  return true;
}

bool StepControl::go_to_moment(std::size_t index) {
  if (state_ == nullptr || !state_->timeline || index >= state_->timeline->size()) return false;
  chosen_moment_ = index;
  return true;
}

void StepControl::act(const ReadInfo* read) {
  if (state_ == nullptr) {
    backs_ = 0;
    skip_ = false;
    frame_back_ = false;
    chosen_step_.reset();
    chosen_moment_.reset();
    return;
  }
  // A moment goes before a step, a step before Back, and Back before a frame back, because each
  // restart throws. Only a frame back with nowhere to go lets a Skip given with it proceed.
  if (chosen_moment_) go_to_moment_chosen();
  if (backs_ > 0 || chosen_step_) restart();
  if (std::exchange(frame_back_, false)) go_frame_back();
  if (!std::exchange(skip_, false)) return;
  if (read != nullptr && read->kind == ReadInfo::Kind::Line) return;
  // The answer is queued before the run goes quiet, because a skip supplies no keys itself and
  // supply_quiet_keys() fails on an empty queue.
  if (read != nullptr && read->kind == ReadInfo::Kind::Keys) answer_as_autoplay(*read);
  become_quiet(Mode::Skip);
}

void StepControl::go_to_moment_chosen() {
  const std::size_t index = *std::exchange(chosen_moment_, std::nullopt);
  backs_ = 0;
  chosen_step_.reset();
  frame_back_ = false;
  // Comes before the pause is set below, since save() overwrites it with the clock's own.
  save();
  const FrameSpot spot = state_->timeline->at(index);
  state_->go_to_moment(spot, state_->timeline->journal());
  // Shown paused there; a read reached waits for its answer instead, as after a frame back.
  const bool at_frame = spot.frame > 0;
  state_->paused = at_frame;
  state_->frame_held = at_frame;
  throw ProgramRestart{};
}

std::ptrdiff_t StepControl::back_target() {
  // At a read, Back goes to the read before; while busy, to the read that started the
  // animation, or to the one before when the last Back went there and nothing was answered.
  std::ptrdiff_t to = at_read_ ? last_read_ - 1 : last_read_;
  const auto landing = state_->back_landing();
  if (!at_read_ && landing && static_cast<std::ptrdiff_t>(*landing) == to) --to;
  // The first Back is already counted in `to`, so each further one goes one read earlier: busy
  // after read 5 with no landing there, three Backs give 5 - 2 = 3. Waiting at read 0, one Back
  // gives -1, the program's start.
  return to - (std::exchange(backs_, 0) - 1);
}

void StepControl::save() {
  state_->pace = clock_.pace();
  state_->paused = clock_.paused();
  state_->shown_seconds = shown_seconds();
}

void StepControl::restart() {
  save();
  if (chosen_step_) {
    state_->seek(*std::exchange(chosen_step_, std::nullopt));
    throw ProgramRestart{};
  }
  const std::ptrdiff_t to = back_target();
  if (to < 0) {
    state_->start_over();
  } else {
    state_->go_back_to(static_cast<std::size_t>(to));
  }
  throw ProgramRestart{};
}

void StepControl::fail() const {
  const std::string step = target_step_.empty() ? std::string("the start") : target_step_;
  throw ProgramExit{1, "cannot replay the program up to the step " + step};
}

}  // namespace screen
