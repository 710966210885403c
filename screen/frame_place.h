#pragma once
// Where the lesson is held at a frame, as a title names it: the step's words in the language
// shown, the frame and the animation's count of frames. The window's title and the page show
// the same text.

#include <string>
#include <string_view>

#include "frontend.h"

namespace screen {

// "A4 · 回転 · 7 / 18" ("A4 · turning · 7 / 18" in English): each of the label's words between
// " · " in the language of catalogs::language(), then the frame and the count ("7" alone where
// the count is not known, no words before the first read); empty at no frame, and where no
// frame step showed it (a plain pause). UTF-8.
std::string frame_place(const FramePosition& position);

// A step's label ("A4 · 回転") in the language of catalogs::language(). UTF-8.
std::string step_words(std::string_view label);

}  // namespace screen
