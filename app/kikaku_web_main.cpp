// kikaku-web: the lesson in a web page. The page (web/) loads it and lends it a canvas and
// the keyboard. A run ends with the lesson's own end; the canvas keeps the last screen, and
// Enter starts the lesson again, for as long as the page is open.

#include <exception>

#include "demo/lesson.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/web/web_frontend.h"

namespace {

// One run of the lesson; false when it failed.
bool run(screen::web::WebFrontend& frontend) {
  try {
    screen::Runtime runtime(frontend);
    demo::Lesson lesson(runtime);
    lesson.bas_main();
  } catch (const screen::ProgramExit&) {
    // The lesson's own end: the page already shows it.
  } catch (const std::exception& error) {
    frontend.fail(error.what());
    return false;
  }
  return true;
}

}  // namespace

int main() {
  for (;;) {
    screen::web::WebFrontend frontend;
    if (!run(frontend)) return 1;
    frontend.wait_for_restart();
  }
}
