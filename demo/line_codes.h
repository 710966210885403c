#pragma once
// The codes the runtime's line operation takes, by name.

namespace demo::line {

inline constexpr int kOverwrite = 0;    // op: the pixel takes the colour
inline constexpr int kExclusiveOr = 4;  // op: the pixel's index exclusive-or the colour
inline constexpr int kSegment = 0;      // shape
inline constexpr int kOutline = 1;      // shape: a rectangle's four sides
inline constexpr int kFilled = 2;       // shape: a rectangle, filled
inline constexpr int kSolid = -1;       // pattern of segments and outlines

}  // namespace demo::line
