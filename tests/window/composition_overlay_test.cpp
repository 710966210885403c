// The composition as the window draws it over its picture: where it goes, what a character
// the glyphs lack shows, and its underlines.

#include "screen/sdl/composition_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

namespace screen::sdl {
namespace {

// The position `at` counts cells and `area` counts pixels, so column 34, row 2 becomes x = 34 * 8
// = 272 and y = 2 * 16 = 32.
struct Layout {
  const char* name;
  std::string utf8;
  CellPosition at;
  Rect area;
};

class CompositionLayout : public testing::TestWithParam<Layout> {};

TEST_P(CompositionLayout, CoversItsCellsFromTheCaret) {
  const Layout& c = GetParam();
  EXPECT_EQ(CompositionOverlay(c.utf8, 0, 0, c.at).area(), c.area);
}

// At column 78 two full-width characters would end at 624 + 32 = 656, past 640, so the start moves
// back to 608. A hundred letters and one full-width character need 102 cells, more than the row's
// 80, so the area is the whole row from x = 0. Text that leaves nothing to draw gives an empty
// area.
INSTANTIATE_TEST_SUITE_P(
    Compositions, CompositionLayout,
    testing::Values(Layout{"full-width digit", "１", {34, 2}, {272, 32, 16, 16}},
                    Layout{"one-byte letters", "ab", {34, 2}, {272, 32, 16, 16}},
                    Layout{"emoji as a placeholder", "😀", {34, 2}, {272, 32, 16, 16}},
                    Layout{"past the row's end moves left", "かみ", {78, 2}, {608, 32, 32, 16}},
                    Layout{"wider than the screen shows its end",
                           std::string(100, 'x') + "あ",
                           {34, 2},
                           {0, 32, 640, 16}},
                    Layout{"nothing", "", {34, 2}, {}},
                    Layout{"control characters only", "\t\r", {34, 2}, {}}),
    [](const testing::TestParamInfo<Layout>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

// Takes x and y from the overlay's own corner, not the screen's, and reads only the first of the
// pixel's four bytes, which is enough to tell white from black.
bool lit(const CompositionOverlay& overlay, int x, int y) {
  return overlay.rgba()[static_cast<std::size_t>(y * overlay.area().width + x) * 4] == 0xFF;
}

TEST(CompositionOverlay, UnderlinesTheClauseThickly) {
  // The clause is given in characters, not bytes: it starts at character 1 and is one long, which
  // puts it at pixels 16 to 31.
  const CompositionOverlay overlay("かみ", 1, 1, {34, 2});  // み is being converted
  for (int x = 0; x < 32; ++x) {
    // Row 15, the cell's lowest, is underlined along the whole composition; row 14 is added only
    // under the clause, which makes its line two pixels thick.
    EXPECT_TRUE(lit(overlay, x, 15)) << x;
    EXPECT_EQ(lit(overlay, x, 14), x >= 16) << x;  // か's glyph leaves that row dark
  }
  EXPECT_FALSE(lit(overlay, 0, 0));  // white on black
}

TEST(CompositionOverlay, ShowsTypedLookAlikesAsTheCharactersTheyStandFor) {
  // Comparing the pixels of two overlays checks which glyph was chosen without tying the test to
  // the glyph's shape.
  EXPECT_EQ(CompositionOverlay("〜", 0, 0, {}).rgba(), CompositionOverlay("～", 0, 0, {}).rgba());
  EXPECT_EQ(CompositionOverlay("😀", 0, 0, {}).rgba(), CompositionOverlay("〓", 0, 0, {}).rgba());
}

}  // namespace
}  // namespace screen::sdl
