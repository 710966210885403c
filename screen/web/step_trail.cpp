#include "step_trail.h"

namespace screen::web {

StepTrail::Place StepTrail::read_started(std::string_view step, bool jumped) {
  // A read that asks again (a menu that got no answer it takes) keeps where it came from.
  if (jumped) {
    before_.clear();
  } else if (step != current_) {
    before_ = current_;
  }
  current_ = step;
  return {current_, before_};
}

}  // namespace screen::web
