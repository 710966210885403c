#include "session.h"

#include "program_restart.h"
#include "runtime.h"

namespace screen {

ProgramExit Session::run(Frontend& frontend, Tracer* tracer,
                         const std::function<void(Runtime&)>& program) {
  for (;;) {
    try {
      Runtime runtime(frontend, tracer, &state_);
      program(runtime);
      return {};  // the program returned rather than ending: a normal end
    } catch (const ProgramRestart&) {
      continue;
    } catch (const ProgramExit& exit) {
      return exit;
    }
  }
}

}  // namespace screen
