#pragma once
// Another process's window as an X client sees it, for measurements: finds the window the
// window manager lists for a process id, tells whether it is mapped, and reads back the
// 640 x 400 picture it shows, taking the pixel at the centre of every picture pixel where
// window_layout places the picture (as the end-to-end tests do). One connection to $DISPLAY,
// one thread.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <utility>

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
  // The window's size, or nothing while it cannot be read.
  std::optional<std::pair<int, int>> size(Window window);
  // The size of the screen.
  std::pair<int, int> screen_size();
  // Rows `first` to `first + count - 1` of the picture (all of it by default), or nothing
  // while the window cannot be read.
  std::optional<kikaku_test::RgbImage> picture(Window window, int first = 0, int count = 400);
  // Pixel (x, y) of the picture as 0xRRGGBB, or nothing while the window cannot be read.
  std::optional<std::uint32_t> pixel(Window window, int x, int y);

 private:
  struct Placement {  // where the picture lies in the window
    int left, top, width, height;
    int x(int column) const { return (2 * column + 1) * width / (2 * 640); }  // from left
    int y(int row) const { return (2 * row + 1) * height / (2 * 400); }       // from top
  };
  std::optional<Placement> placement(Window window);
  std::uint32_t rgb_at(XImage& image, int x, int y) const;

  Display* display_;
  Atom client_list_;
  Atom wm_pid_;
};

}  // namespace kikaku_bench
