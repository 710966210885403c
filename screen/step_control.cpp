#include "step_control.h"

#include <utility>

#include "program_exit.h"
#include "program_restart.h"
#include "session.h"

namespace screen {
namespace {

// A seek that has begun this many reads without reaching its step never will.
constexpr std::size_t kSeekReads = 1000;

}  // namespace

StepControl::StepControl(Session* session, PacingClock& clock, KeyQueue& keys)
    : session_(session), clock_(clock), keys_(keys) {
  if (session_ == nullptr) return;
  clock_.restore(session_->pace, session_->paused);
  shown_base_ = session_->shown_seconds;
  Session::Target target = std::exchange(session_->target, {});
  target_step_ = std::move(target.step);
  target_at_ = target.at;
  if (target.read) {
    become_quiet(Mode::Replay);
  } else if (!target_step_.empty()) {
    become_quiet(Mode::Seek);
  }
}

double StepControl::shown_seconds() const {
  const std::uint64_t unseen =
      quiet_services_ + (quiet() ? clock_.services() - quiet_since_ : std::uint64_t{0});
  return shown_base_ + static_cast<double>(clock_.services() - unseen) /
                           static_cast<double>(PacingClock::kServicesPerSecond);
}

// --- input ---------------------------------------------------------------------------------

void StepControl::add_key(Key key) {
  keys_.push(key);
  if (session_ != nullptr) session_->journal().add_key(now(), key);
}

void StepControl::add_text(std::string_view text) {
  for (const char byte : text) add_key(Key(std::string_view(&byte, 1)));
}

void StepControl::add_user_key(Key key) {
  add_key(key);
  if (session_ != nullptr) session_->autoplay = false;
}

void StepControl::inject_due() {
  const auto& entries = session_->journal().entries();
  const Journal::Moment at = now();
  while (cursor_ < entries.size() && entries[cursor_].at == at) keys_.push(entries[cursor_++].key);
  if (cursor_ == entries.size()) return;
  if (entries[cursor_].at < at) fail();
  // The next key came at a poll between frame points: the replay stops there too.
  if (entries[cursor_].at.services > at.services) clock_.stop_at(entries[cursor_].at.services);
}

void StepControl::at_quiet_service() {
  if (mode_ == Mode::Replay) inject_due();
}

void StepControl::supply_quiet_keys(const ReadInfo& read) {
  if (mode_ == Mode::Replay) {
    inject_due();
  } else if (mode_ == Mode::Seek) {
    autoplay_answer(read);
  }
  if (keys_.empty()) fail();
}

// --- reads ---------------------------------------------------------------------------------

std::string_view StepControl::begin_read(ReadInfo::Kind kind, std::string_view prompt) {
  if (session_ == nullptr) return {};
  const std::size_t index = reads_++;
  if (session_->guide().name) step_ = session_->guide().name(step_, kind, prompt);
  Journal& journal = session_->journal();
  if (mode_ == Mode::Replay && index < journal.reads().size()) {
    check_replayed_read(index);
    return step_;
  }
  if (mode_ == Mode::Replay &&
      (cursor_ != journal.entries().size() || now() != target_at_ || step_ != target_step_))
    fail();
  journal.add_read(now(), step_);
  if (mode_ == Mode::Seek && index >= kSeekReads) fail();
  if (mode_ != Mode::Seek || step_ == target_step_) become_live();
  return step_;
}

void StepControl::check_replayed_read(std::size_t index) {
  const Journal::Read& read = session_->journal().reads()[index];
  if (read.at != now() || read.entries != cursor_ || read.step != step_) fail();
}

void StepControl::program_ends() {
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

// --- autoplay ------------------------------------------------------------------------------

void StepControl::wait_begins() {
  at_read_ = true;
  timer_.start();
  if (session_ != nullptr) session_->back_landing.reset();
}

std::optional<double> StepControl::autoplay_seconds(const ReadInfo& read) const {
  if (session_ == nullptr || !session_->autoplay || clock_.paused()) return std::nullopt;
  const StepGuide& guide = session_->guide();
  if (read.kind == ReadInfo::Kind::Line && !(guide.answer && guide.answer(read.prompt)))
    return std::nullopt;
  return timer_.left(clock_.pace());
}

void StepControl::autoplay_answer(const ReadInfo& read) {
  if (read.kind == ReadInfo::Kind::Keys) {
    for (int i = 0; i < read.count; ++i) add_key(key_for(NamedKey::Space));
    return;
  }
  const StepGuide& guide = session_->guide();
  const auto answer = guide.answer ? guide.answer(read.prompt) : std::nullopt;
  if (!answer) return;
  add_text(*answer);
  add_key(key_for(NamedKey::Enter));
}

void StepControl::set_autoplay(bool on) {
  if (session_ != nullptr) session_->autoplay = on;
}

bool StepControl::autoplay() const {
  return session_ != nullptr && session_->autoplay;
}

// --- Back, Skip and steps --------------------------------------------------------------------

bool StepControl::go_to_step(std::string_view step) {
  if (session_ == nullptr || !session_->guide().has_step(step)) return false;
  chosen_step_ = std::string(step);
  return true;
}

void StepControl::act(const ReadInfo* read) {
  if (session_ == nullptr) {
    backs_ = 0;
    skip_ = false;
    chosen_step_.reset();
    return;
  }
  if (backs_ > 0 || chosen_step_) restart();
  if (!std::exchange(skip_, false)) return;
  if (read != nullptr && read->kind == ReadInfo::Kind::Line) return;
  if (read != nullptr && read->kind == ReadInfo::Kind::Keys) autoplay_answer(*read);
  become_quiet(Mode::Skip);
}

void StepControl::restart() {
  Session& session = *session_;
  session.pace = clock_.pace();
  session.paused = clock_.paused();
  session.shown_seconds = shown_seconds();
  if (chosen_step_) {
    session.journal().clear();
    session.back_landing.reset();
    session.target = {std::nullopt, {}, *std::exchange(chosen_step_, std::nullopt)};
    throw ProgramRestart{};
  }
  // At a read, Back goes to the read before; while busy, to the read that started the
  // animation, or to the one before when the last Back went there and nothing was answered.
  const auto last = static_cast<std::ptrdiff_t>(reads_) - 1;
  std::ptrdiff_t to = at_read_ ? last - 1 : last;
  if (!at_read_ && session.back_landing && static_cast<std::ptrdiff_t>(*session.back_landing) == to)
    --to;
  to -= std::exchange(backs_, 0) - 1;
  if (to < 0) {
    session.journal().clear();
    session.back_landing.reset();
    session.target = {};
  } else {
    const auto index = static_cast<std::size_t>(to);
    const Journal::Read& read = session.journal().reads()[index];
    session.target = {index, read.at, read.step};
    session.journal().cut_at_read(index);
    session.back_landing = index;
  }
  throw ProgramRestart{};
}

void StepControl::fail() const {
  const std::string step = target_step_.empty() ? std::string("the start") : target_step_;
  throw ProgramExit{1, "cannot replay the program up to the step " + step};
}

}  // namespace screen
