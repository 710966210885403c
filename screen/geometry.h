#pragma once
// Fixed dimensions of the screen the lesson draws on.

namespace screen {

inline constexpr int kWidth = 640;    // pixels
inline constexpr int kHeight = 400;   // pixels
inline constexpr int kColumns = 80;   // text cells per row
inline constexpr int kRows = 25;      // text rows
inline constexpr int kCellWidth = 8;  // pixels per text cell, across
inline constexpr int kCellHeight = 16;

}  // namespace screen
