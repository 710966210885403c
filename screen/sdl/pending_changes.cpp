/*
 * Keeps pending rectangles in one store at a time, the list or the map, so that take() need read
 * only one of them.
 */
#include "pending_changes.h"

#include <utility>

namespace screen::sdl {

void PendingChanges::add(std::span<const Rect> rects) {
  if (!map_.any() && rects_.empty()) {
    rects_.assign(rects.begin(), rects.end());
    return;
  }
  for (const Rect& rect : rects_) map_.mark_rect(rect);
  rects_.clear();
  for (const Rect& rect : rects) map_.mark_rect(rect);
}

std::vector<Rect> PendingChanges::take() {
  if (!map_.any()) return std::exchange(rects_, {});
  return map_.take_pixels();
}

}  // namespace screen::sdl
