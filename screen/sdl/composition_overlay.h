#pragma once
// What an input method is composing, as the window shows it over its picture: at the cell
// where input goes, in the built-in glyphs, white on black and underlined, as the page's text
// input shows a composition; the clause being converted is underlined thickly. It is the
// window's own: the lesson's frame never holds it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/geometry.h"

namespace screen::sdl {

class CompositionOverlay {
 public:
  // No composition: it covers nothing.
  CompositionOverlay() = default;
  // `utf8` from cell `at` on, characters [`selected`, `selected` + `selected_length`) the
  // clause being converted (none when the length is not positive). A character that code
  // page 932 lacks shows as 〓, the placeholder of Japanese type; what would pass the row's
  // end moves the whole to the left, and of a composition wider than the screen its end
  // shows.
  CompositionOverlay(std::string_view utf8, int selected, int selected_length, CellPosition at);

  // The picture pixels it covers; empty when there is no composition.
  const Rect& area() const { return area_; }
  CellPosition cell() const { return cell_; }
  // Its pixels, R, G, B, A as a frame's, area().width across.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

 private:
  // One character: its code page 932 code, and whether it is in the clause.
  struct Character {
    std::uint8_t lead = 0, trail = 0;  // `trail` 0 for a one-byte code
    bool selected = false;
    int cells() const { return trail != 0 ? 2 : 1; }
  };
  static std::vector<Character> characters(std::string_view utf8, int selected,
                                           int selected_length);
  void draw(const Character& character, int x);
  void set(int x, int y, bool lit);

  Rect area_;
  CellPosition cell_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace screen::sdl
