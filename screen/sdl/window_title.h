#pragma once
// The window's title: the program's name, where the lesson is held at a frame, and the pause
// or the pace when they differ from a plain run at normal speed.

#include <string>

#include "screen/frontend.h"

namespace screen::sdl {

// "A4 · 回転 · 7 / 18": the step, the frame and the animation's count of frames ("7" alone
// where the count is not known, no step before the first read); empty at no frame.
std::string frame_place(const FramePosition& position);

// "規格の紙", with " — " and the frame's place where there is one, " — 一時停止" while paused
// and " — 2×" (or "0.5×", ...) at a pace other than 1, in the language of
// catalogs::language(). UTF-8.
std::string window_title(bool paused, double pace, const std::string& place = {});

}  // namespace screen::sdl
