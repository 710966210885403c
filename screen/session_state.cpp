#include "session_state.h"

#include <utility>

namespace screen {

SessionState::SessionState(Options options)
    : autoplay(options.autoplay), guide_(std::move(options.guide)) {
  target_.step = std::move(options.start_step);
}

SessionState::Target SessionState::take_target() {
  return std::exchange(target_, {});
}

void SessionState::go_back_to(std::size_t index) {
  const Journal::Read& read = journal_.reads().at(index);
  target_ = {index, read.at, read.step};
  journal_.cut_at_read(index);
  back_landing_ = index;
}

void SessionState::start_over() {
  journal_.clear();
  back_landing_.reset();
  target_ = {};
}

void SessionState::seek(std::string step) {
  start_over();
  target_.step = std::move(step);
}

}  // namespace screen
