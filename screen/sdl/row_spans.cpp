#include "row_spans.h"

#include <algorithm>

namespace screen::sdl {
namespace {

// Pixels a rectangle may hold beyond twice its spans' before a span starts another.
constexpr long kSlack = 64;

}  // namespace

void RowSpans::add(int y, int begin, int end) {
  const long width = end - begin;
  if (open_.width > 0 && y == open_.y + open_.height) {
    const int left = std::min(open_.x, begin);
    const int right = std::max(open_.x + open_.width, end);
    const long area = static_cast<long>(right - left) * (open_.height + 1);
    if (area <= 2 * (covered_ + width) + kSlack) {
      open_ = {left, open_.y, right - left, open_.height + 1};
      covered_ += width;
      return;
    }
  }
  close();
  open_ = {begin, y, end - begin, 1};
  covered_ = width;
}

std::vector<Rect> RowSpans::take() {
  close();
  std::vector<Rect> out;
  out.swap(rects_);
  return out;
}

void RowSpans::close() {
  if (open_.width > 0) rects_.push_back(open_);
  open_ = {};
  covered_ = 0;
}

}  // namespace screen::sdl
