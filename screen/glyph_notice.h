#pragma once
// What a frontend says of the characters that no glyph covers (FrameUpdate::missing_glyphs):
// each is named once in a frontend's life, however often it comes back on the screen, a Back
// or a new lesson included, so that the status names a gap in the font rather than repeating
// it at every frame.

#include <span>
#include <string>
#include <vector>

namespace screen {

class GlyphNotice {
 public:
  // The notice for the characters of `missing` not named before, in UTF-8 ("no glyph for
  // “ก” (U+0E01)"), or empty when every one was.
  std::string take(std::span<const char32_t> missing);

 private:
  std::vector<char32_t> named_;
};

}  // namespace screen
