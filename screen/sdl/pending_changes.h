#pragma once
// What changed since the window last showed a frame: the rectangles of the frames presented
// meanwhile. Most frames are shown as they come, and their rectangles are passed on as they
// are; only when a frame is held back do they gather in a ChangeMap, which joins them.

#include <span>
#include <vector>

#include "screen/change_map.h"
#include "screen/geometry.h"

namespace screen::sdl {

class PendingChanges {
 public:
  // Everything is pending at first: nothing has been shown yet.
  PendingChanges() { mark_all(); }

  void add(std::span<const Rect> rects);
  void mark_all() {
    rects_.clear();
    map_.mark_all();
  }
  // The rectangles that cover everything added since the last take.
  std::vector<Rect> take();

 private:
  std::vector<Rect> rects_;  // added while map_ was empty
  ChangeMap map_;            // everything else
};

}  // namespace screen::sdl
