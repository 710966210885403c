#include "session.h"

#include <utility>

#include "program_restart.h"
#include "runtime.h"

namespace screen {

Session::Session(Options options) : autoplay(options.autoplay), guide_(std::move(options.guide)) {
  target.step = std::move(options.start_step);
}

ProgramExit Session::run(Frontend& frontend, Tracer* tracer,
                         const std::function<void(Runtime&)>& program) {
  for (;;) {
    try {
      Runtime runtime(frontend, tracer, this);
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
