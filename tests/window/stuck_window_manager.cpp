// A window manager that never maps a window: it takes the root window's substructure
// redirection, so that every client's request to map a window comes to it, and then answers
// none. It prints "ready" once the redirection is its own, and runs until it is killed.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("stuck_window_manager: cannot open the display\n", stderr);
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);  // a second window manager would be refused here (BadAccess)
  std::puts("ready");
  std::fflush(stdout);
  for (;;) pause();
}
