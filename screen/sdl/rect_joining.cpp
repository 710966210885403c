/*
 * Joins rectangles greedily, checking each new one against those already kept.
 */
#include "rect_joining.h"

#include <algorithm>

namespace screen::sdl {
namespace {

long area(const Rect& rect) {
  return static_cast<long>(rect.width) * rect.height;
}

Rect box_around(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

bool worth_joining(const Rect& a, const Rect& b) {
  // Two 8 x 16 rectangles in one row join while their box is at most 288 wide: 288 * 16 = 2 * (128
  // + 128) + 4096.
  return area(box_around(a, b)) <= 2 * (area(a) + area(b)) + kJoinSlack;
}

}  // namespace

void join_nearby(std::vector<Rect>& rects) {
  std::vector<Rect> joined;
  for (Rect rect : rects) {
    // A joined rectangle may now reach others: join until nothing more joins.
    for (auto near = joined.begin(); near != joined.end();) {
      if (worth_joining(*near, rect)) {
        rect = box_around(*near, rect);
        joined.erase(near);
        // erase() invalidates `near`, so the scan starts over; it ends because each join removes
        // an entry.
        near = joined.begin();
      } else {
        ++near;
      }
    }
    joined.push_back(rect);
  }
  rects.swap(joined);
}

}  // namespace screen::sdl
