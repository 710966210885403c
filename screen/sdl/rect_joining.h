#pragma once
// Few rectangles for the window system out of many small ones: each rectangle sent costs a
// request and its bookkeeping on both sides, while the pixels a joined rectangle adds cost
// only a copy in the server. Two rectangles are joined where the box around them is at most
// twice their pixels and a little (kJoinSlack): the boxes along a sloping line or a row of
// text become one, an outline's far edges stay apart.

#include <vector>

#include "screen/geometry.h"

namespace screen::sdl {

// Picture pixels that any join may add besides doubling: a few cells' worth.
constexpr long kJoinSlack = 64 * 64;

// Replaces `rects` with fewer rectangles that cover the same pixels, joined as above.
void join_nearby(std::vector<Rect>& rects);

}  // namespace screen::sdl
