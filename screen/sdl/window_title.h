#pragma once
// The window's title: the program's name, where the lesson is held at a frame, and the pause
// or the pace when they differ from a plain run at normal speed.

#include <string>

namespace screen::sdl {

// "規格の紙", with " — " and the frame's place where there is one (screen/frame_place.h),
// " — 一時停止" while paused and " — 2×" (or "0.5×", ...) at a pace other than 1, in the
// language of catalogs::language(). UTF-8.
std::string window_title(bool paused, double pace, const std::string& place = {});

}  // namespace screen::sdl
