#pragma once
// How a run ends. The program's own end, a closed window, a signal and a recorder whose keys
// ran out all unwind the lesson the same way: by throwing ProgramExit up to the entry point,
// which reports `message` (when there is one) and returns `status`.

#include <string>

namespace screen {

struct ProgramExit {
  int status = 0;
  std::string message;  // one line for standard error; empty for a normal end
};

}  // namespace screen
