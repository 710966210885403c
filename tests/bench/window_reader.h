#pragma once
// Another process's window as an X client sees it, for measurements: finds the window the
// window manager lists for a process id, tells whether it is mapped, and reads back the
// 640 x 400 picture it shows, brought back from the window's whole scale factor with point
// sampling (as the end-to-end tests do). One connection to $DISPLAY, one thread.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "support/png_image.h"

namespace kikaku_bench {

class WindowReader {
 public:
  // Opens $DISPLAY; throws std::runtime_error when it cannot.
  WindowReader();
  ~WindowReader();
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;

  // The managed top-level window whose _NET_WM_PID is `pid`, or 0 while there is none.
  Window window_of(int pid);
  bool mapped(Window window);
  // Rows `first` to `first + count - 1` of the picture (all of it by default), or nothing
  // while the window cannot be read.
  std::optional<kikaku_test::RgbImage> picture(Window window, int first = 0, int count = 400);
  // Pixel (x, y) of the picture as 0xRRGGBB, or nothing while the window cannot be read.
  std::optional<std::uint32_t> pixel(Window window, int x, int y);

 private:
  struct Placement {  // where the picture lies in the window
    int scale, left, top;
  };
  std::optional<Placement> placement(Window window);
  std::uint32_t rgb_at(XImage& image, int x, int y) const;

  Display* display_;
  Atom client_list_;
  Atom wm_pid_;
};

}  // namespace kikaku_bench
