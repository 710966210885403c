/*
 * Grows rectangles span by span: add() puts a span into the first open rectangle that can take it,
 * or opens a new one. Rectangles the rows have passed move to rects_, and take() hands back both
 * lists.
 */
#include "row_spans.h"

#include <algorithm>

namespace screen::sdl {
namespace {

// Pixels a rectangle may hold beyond twice its spans' before a span starts another.
constexpr long kSlack = 64;

}  // namespace

void RowSpans::add(int y, int begin, int end) {
  if (y != row_) {
    close_above(y);
    row_ = y;
  }
  const long width = end - begin;
  for (Growing& growing : open_) {
    Rect& rect = growing.rect;
    const int below = rect.y + rect.height;  // the row under it
    // Either the rectangle ends right above row y, or it already includes that row.
    if (below != y && below != y + 1) continue;
    const int left = std::min(rect.x, begin);
    const int right = std::max(rect.x + rect.width, end);
    const int height = below == y ? rect.height + 1 : rect.height;
    // An 8-pixel span under another joins it while the box is at most 48 wide: 48 * 2 = 2 * (8 +
    // 8) + 64.
    if (static_cast<long>(right - left) * height <= 2 * (growing.covered + width) + kSlack) {
      rect = {left, rect.y, right - left, height};
      growing.covered += width;
      return;
    }
  }
  open_.push_back({{begin, y, end - begin, 1}, width});
}

std::vector<Rect> RowSpans::take() {
  for (const Growing& growing : open_) rects_.push_back(growing.rect);
  open_.clear();
  row_ = -1;
  std::vector<Rect> out;
  out.swap(rects_);
  return out;
}

void RowSpans::close_above(int y) {
  const auto ended = [y](const Growing& growing) {
    return growing.rect.y + growing.rect.height < y;
  };
  for (const Growing& growing : open_) {
    if (ended(growing)) rects_.push_back(growing.rect);
  }
  std::erase_if(open_, ended);
}

}  // namespace screen::sdl
