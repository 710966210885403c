#pragma once
// Fixed dimensions of the screen the lesson draws on, and the small shapes that describe
// places on it.

namespace screen {

inline constexpr int kWidth = 640;    // pixels
inline constexpr int kHeight = 400;   // pixels
inline constexpr int kColumns = 80;   // text cells per row
inline constexpr int kRows = 25;      // text rows
inline constexpr int kCellWidth = 8;  // pixels per text cell, across
inline constexpr int kCellHeight = 16;

// A rectangle of the picture, in pixels.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The part of `a` inside `b`; an empty rectangle (all zero) when they do not overlap.
constexpr Rect intersect(const Rect& a, const Rect& b) {
  const int left = a.x > b.x ? a.x : b.x;
  const int top = a.y > b.y ? a.y : b.y;
  const int right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
  const int bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

// The whole picture.
inline constexpr Rect kWholeScreen{0, 0, kWidth, kHeight};

// A text cell: its column (0-79) and row (0-24).
struct CellPosition {
  int column = 0, row = 0;
  bool operator==(const CellPosition&) const = default;
};

}  // namespace screen
