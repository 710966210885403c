#pragma once
// Where the program is in its course of steps, for the words a message is told with: the
// step of the read that shows it, and the step the program came from. Back and a chosen step
// jump: the read they reach follows no step in the program's own course. Plain C++ (tested
// natively).

#include <string>
#include <string_view>

namespace screen::web {

class StepTrail {
 public:
  struct Place {
    std::string at;    // the read's step; empty while the program runs between reads
    std::string from;  // the step before in the program's own course; empty when unknown
    bool operator==(const Place&) const = default;
  };

  // A read of step `step` began, reached by a jump when `jumped`: where its message is.
  Place read_started(std::string_view step, bool jumped);
  // Where a message shown while the program runs on from its last read is.
  Place running() const { return {{}, current_}; }

 private:
  std::string current_;  // the step of the last read
  std::string before_;   // the step the program came to it from
};

}  // namespace screen::web
