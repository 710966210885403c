// kikaku: the lesson in a window. It reads no command line and writes no file; the exit
// status is the run's (0 for the program's own end or a closed window, 128 + n after
// signal n), or 1 when the window cannot be opened or the run fails.

#include <clocale>
#include <exception>
#include <iostream>

#include "demo/lesson.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/sdl/sdl_frontend.h"

namespace {

int run() {
  screen::sdl::SdlFrontend frontend;
  screen::Runtime runtime(frontend);
  demo::Lesson lesson(runtime);
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit& exit) {
    if (!exit.message.empty()) std::cerr << "kikaku: " << exit.message << '\n';
    return exit.status;
  }
}

}  // namespace

int main() {
  // The user's character set: SDL converts the window's title through it for the window
  // system's older title property, and a title the "C" character set cannot hold is not
  // changed at all.
  std::setlocale(LC_CTYPE, "");
  try {
    return run();
  } catch (const std::exception& error) {
    std::cerr << "kikaku: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "kikaku: unexpected failure\n";
  }
  return 1;
}
