#pragma once
// Autoplay: the lesson plays by itself. Every key wait goes on after AutoplayTimer's time,
// every line read the program's guide knows an answer for is answered so; a key for the
// program ends it. Whether it is on lives in the session's state, so that it outlasts a run;
// the time a read has waited belongs to the run.
//
// Order of calls at a live read: wait_begins(), then seconds() before each wait of the
// frontend and waited() after it, and answer() once the time is up. A quiet run that goes to
// a step (a seek) or through an animation (a skip) uses answer() alone.

#include <optional>
#include <vector>

#include "autoplay_timer.h"
#include "frontend.h"
#include "key.h"
#include "pacing_clock.h"
#include "session_state.h"

namespace screen {

class Autoplay {
 public:
  // Without a session's state autoplay is never on and answers nothing.
  Autoplay(SessionState* state, const PacingClock& clock) : state_(state), clock_(clock) {}

  bool on() const { return state_ != nullptr && state_->autoplay; }
  void set(bool on);

  void wait_begins() { timer_.start(); }
  // How long `read` may wait, in real seconds; nothing when the user answers it.
  std::optional<double> seconds(const ReadInfo& read) const;
  void waited(double real_seconds) { timer_.count(real_seconds, clock_.pace()); }
  // The keys that answer `read`: a Space for each key a key wait asks, or the guide's answer
  // and Enter at a line read; none where the guide leaves the read to the user.
  std::vector<Key> answer(const ReadInfo& read) const;

 private:
  SessionState* state_;
  const PacingClock& clock_;
  AutoplayTimer timer_;
};

}  // namespace screen
