#pragma once
// The window's title: the program's name, and the pause or the pace when they differ from
// a plain run at normal speed.

#include <string>

namespace screen::sdl {

// "規格の紙", with " — 一時停止" while paused and " — 2×" (or "0.5×", ...) at a pace other
// than 1, in the language of catalogs::language(). UTF-8.
std::string window_title(bool paused, double pace);

}  // namespace screen::sdl
