/*
 * Replaces Xlib's process-wide handlers with ones that print a single line and exit, letting one
 * kind of error pass.
 */
#include "x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace screen::sdl {
namespace {

// Writes the line in one call and ends the process: no exit handler may touch the display.
[[noreturn]] void end_with(const std::string& line) {
  // write() bypasses stdio's buffer, so earlier text has to go out first to keep its order.
  std::fflush(stderr);
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(1);
}

int handle_io_error(Display* display) {
  const char* name = XDisplayString(display);
  end_with("kikaku: lost the connection to the X display " + std::string(name ? name : "") + "\n");
}

int handle_error(Display* display, XErrorEvent* error) {
  // Both conditions must hold: a BadWindow from another request still ends the process.
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  char text[160] = "";
  // Looks the text up locally; an error handler must not send requests to the server.
  XGetErrorText(display, error->error_code, text, sizeof text);
  end_with("kikaku: X error " + std::string(text) + " in request " +
           std::to_string(error->request_code) + "." + std::to_string(error->minor_code) + "\n");
}

}  // namespace

void handle_x11_faults() {
  XSetErrorHandler(handle_error);
  XSetIOErrorHandler(handle_io_error);
}

}  // namespace screen::sdl
