// The title screen, the outlines of the sheet and its halves, and the pause.

#include <gtest/gtest.h>

#include "demo/texts.h"
#include "lesson_fixture.h"

namespace kikaku_test {
namespace {

using Outlines = LessonFixture;

TEST_F(Outlines, TheFirstSheetsRectangles) {
  set_sheet(kSheets[0]);
  record_lines();
  lesson.state().C = 9;  // the border ignores C
  lesson.draw_border();
  EXPECT_EQ(s().C, 9);
  EXPECT_EQ(s().I, 3);
  lesson.state().C = 1;
  lesson.state().N = 0;
  lesson.draw_left_half();
  EXPECT_EQ(s().I, 2);
  lesson.state().C = 7;
  lesson.draw_right_half();
  const std::vector<Drawn> expected{
      {98, 78, 522, 379, 0, 5, 1},  {99, 79, 521, 378, 0, 5, 1},  {100, 80, 520, 377, 0, 5, 1},
      {101, 81, 519, 376, 0, 5, 1}, {102, 82, 518, 375, 0, 5, 1}, {99, 79, 311, 378, 0, 1, 1},
      {100, 80, 310, 377, 0, 1, 1}, {101, 81, 309, 376, 0, 1, 1}, {309, 79, 521, 378, 0, 7, 1},
      {310, 80, 520, 377, 0, 7, 1}, {311, 81, 519, 376, 0, 7, 1}};
  EXPECT_EQ(lines, expected);
}

TEST_F(Outlines, APauseIsOneHundredThousandAndOneEventServices) {
  lesson.pause();
  EXPECT_EQ(s().T, 100001);
  EXPECT_EQ(runtime.clock().services(), 100001U);
}

// Bands whose edges fall on halves or quarters must still be three (or five) pixels wide
// with no gap: consecutive coordinates ending in .5 land on consecutive pixels.
TEST_F(Outlines, FractionalEdgesGiveSolidBands) {
  struct Case {
    int sheet;
    bool vertical;    // a band of columns (true) or of rows
    int at;           // the row (for a band of columns) or the column it is looked at along
    int first, last;  // the band's pixels
    int colour;
  };
  for (const Case c : {Case{1, true, 300, 248, 250, 1},     // second sheet's middle line 248.5
                       Case{2, false, 150, 228, 230, 1},    // third sheet's top edge 228.5
                       Case{3, true, 330, 173, 175, 1},     // fourth sheet's middle line 174.25
                       Case{3, true, 330, 247, 251, 5}}) {  // fourth sheet's right edge 248.5
    runtime.line(0, 0, 639, 399, 0, 15, 2, 15, 0);
    set_sheet(kSheets[static_cast<std::size_t>(c.sheet)]);
    lesson.state().C = 1;
    lesson.state().N = 0;
    lesson.draw_left_half();
    if (c.colour == 5) lesson.draw_border();
    for (int p = c.first - 1; p <= c.last + 1; ++p) {
      const int expected = p < c.first || p > c.last ? 15 : c.colour;
      const int actual = c.vertical ? drawing().at(p, c.at) : drawing().at(c.at, p);
      EXPECT_EQ(actual, expected) << "sheet " << c.sheet + 1 << " pixel " << p;
    }
  }
}

TEST_F(Outlines, TheTitleScreen) {
  set_sheet(kSheets[0]);
  lesson.show_title();
  const screen::TextLayer& text = runtime.screen().text();
  EXPECT_EQ(text.row_text(0, 2, 13), demo::texts().title_rule);
  EXPECT_EQ(text.row_text(1, 3, 11), demo::texts().title);
  EXPECT_EQ(text.row_text(2, 2, 13), demo::texts().title_rule);
  EXPECT_EQ(text.row_text(0, 70, 10), demo::texts().credit);
  EXPECT_EQ(text.cell(3, 1).colour, 7);
  EXPECT_EQ(text.cell(70, 0).colour, 0);
  EXPECT_EQ(text.colour(), 0);  // stays for every later message
  EXPECT_EQ(drawing().at(0, 0), 15);
  EXPECT_EQ(drawing().at(639, 399), 15);
  EXPECT_EQ(drawing().at(4, 4), 5);  // the title box
  EXPECT_EQ(drawing().at(132, 44), 5);
  EXPECT_EQ(drawing().at(133, 44), 15);
  EXPECT_EQ(drawing().at(98, 200), 5);   // the border's outer line
  EXPECT_EQ(drawing().at(310, 200), 1);  // the left half's middle band
  EXPECT_EQ(drawing().at(400, 200), 15);
  EXPECT_EQ(s().C, 1);
  EXPECT_EQ(s().N, 0);
}

TEST_F(Outlines, ARestartDrawsTheTitleAfreshWhateverWasOnTheScreen) {
  set_sheet(kSheets[0]);
  lesson.show_title();
  const screen::Framebuffer fresh_drawing = drawing();
  std::vector<std::string> fresh_rows;
  for (int row = 0; row < screen::kRows; ++row)
    fresh_rows.push_back(runtime.screen().text().row_text(row));

  // A finished run leaves drawings and text everywhere, and the fourth sheet set.
  for (int i = 0; i < 20; ++i)
    runtime.line(0, static_cast<float>(i) * 20, 639, 399 - static_cast<float>(i) * 20, 4, i % 16, 0,
                 0, -1);
  runtime.locate(30, 2);
  runtime.print("leftover text", 0);
  set_sheet(kSheets[3]);
  set_sheet(kSheets[0]);  // what the main sequence sets before the title
  lesson.show_title();
  EXPECT_EQ(drawing(), fresh_drawing);
  for (int row = 0; row < screen::kRows; ++row)
    EXPECT_EQ(runtime.screen().text().row_text(row), fresh_rows[static_cast<std::size_t>(row)]);
}

}  // namespace
}  // namespace kikaku_test
