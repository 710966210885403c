#include "x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace screen::sdl {
namespace {

XErrorHandler previous_handler = nullptr;

int handle_error(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void tolerate_undeliverable_messages() {
  if (previous_handler != nullptr) return;
  previous_handler = XSetErrorHandler(handle_error);
}

}  // namespace screen::sdl
