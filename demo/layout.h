#pragma once
// Where the lesson draws and writes, and the colours it gives each thing it shows: named
// once here, so that every routine places and colours a thing alike.

namespace demo {

namespace layout {

// The sheet's left edge, the same for every sheet: every outline adds it to its x
// coordinates, and the turned half slides until its left edge lies on it.
inline constexpr int kSheetLeft = 100;

// The message line: every message and menu of the lesson is written here. It begins at
// kMessageColumn, or further left where a language's texts say so (Texts::message_column).
inline constexpr int kMessageColumn = 30;
inline constexpr int kMessageRow = 2;
inline constexpr int kMessageWidth = 40;  // cells blanked when it is cleared, from column 30
// The column after the message line's last cell: a menu's answer is echoed up to it only,
// so that clearing the line removes the answer too.
inline constexpr int kMessageEnd = kMessageColumn + kMessageWidth;
// The leftmost column a language may begin the message line at: right of the title's box.
inline constexpr int kFirstMessageColumn = 18;

}  // namespace layout

// Colour indices, by the role of what they draw.
namespace colour {

inline constexpr int kBackground = 15;  // the screen's background, and the eraser
inline constexpr int kBorder = 5;       // the sheet's border and the title box
inline constexpr int kTitle = 7;        // the title's text
inline constexpr int kOutline = 7;      // the right half before it turns, the diagonal, the
                                        // enlarged outlines
inline constexpr int kHalfAtRest = 1;   // the left half before it moves
inline constexpr int kHalfLit = 3;      // the moving copy and the blinking halves
inline constexpr int kMoving = 13;      // the quadrilateral, drawn with exclusive-or
inline constexpr int kText = 0;         // the credit, the messages and the menus

}  // namespace colour

}  // namespace demo
