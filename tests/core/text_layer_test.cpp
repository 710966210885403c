/*
 * Checks a grid of text cells filled from Shift_JIS bytes, then the picture made by laying that
 * grid over a drawing. The grid tests place the cursor, write bytes and read back cell kinds, so
 * they pin the rule that a lead cell is never left without its trail cell. The screen tests fill
 * the drawing and set the text first, because composing reads both into a frame whose pixels are
 * then compared with palette colours.
 */
#include "screen/text_layer.h"

#include <gtest/gtest.h>

#include "screen/palette.h"
#include "screen/screen.h"

namespace screen {
namespace {

using namespace std::string_view_literals;
using Kind = TextLayer::CellKind;

constexpr std::string_view kA = "\x82\xA0";   // あ
constexpr std::string_view kKa = "\x82\xA9";  // か

TEST(TextLayer, ADoubleByteCharacterTakesTwoCells) {
  TextLayer text;
  text.locate(30, 2);
  text.write("1"sv);
  text.write(kA);
  EXPECT_EQ(text.cell(30, 2).kind, Kind::Single);
  EXPECT_EQ(text.cell(31, 2).kind, Kind::Lead);
  EXPECT_EQ(text.cell(32, 2).kind, Kind::Trail);
  EXPECT_EQ(text.cursor(), (TextLayer::Position{33, 2}));
}

TEST(TextLayer, OverwritingEitherHalfBlanksTheOther) {
  struct Case {
    int column;
    int blanked;
  };
  // Column 10 holds the lead half and 11 the trail half, so each case overwrites one and expects
  // the other to go blank.
  for (const Case c : {Case{10, 11}, Case{11, 10}}) {
    TextLayer text;
    text.locate(10, 0);
    text.write(kA);
    text.locate(c.column, 0);
    text.write("x"sv);
    EXPECT_EQ(text.cell(c.column, 0).kind, Kind::Single);
    EXPECT_EQ(text.cell(c.blanked, 0).kind, Kind::Blank);
  }
}

TEST(TextLayer, ADoubleByteCharacterOverTheSecondHalfOfAnotherBlanksItsFirstHalf) {
  TextLayer text;
  text.write(kA);  // columns 0-1
  text.locate(1, 0);
  text.write(kKa);  // columns 1-2
  EXPECT_EQ(text.cell(0, 0).kind, Kind::Blank);
  EXPECT_EQ(text.cell(1, 0).kind, Kind::Lead);
  EXPECT_EQ(text.cell(2, 0).kind, Kind::Trail);
}

TEST(TextLayer, ControlBytesAndLoneLeadBytesAreBlankCells) {
  TextLayer text;
  // Five bytes give five cells, so the cursor ends at column 5 even though three of them are
  // blank.
  text.write("a\x01\x7fz\x82"sv);  // the 0x82 has no trail byte after it
  EXPECT_EQ(text.row_text(0, 0, 5), "a  z ");
  EXPECT_EQ(text.cell(1, 0).kind, Kind::Blank);
  EXPECT_EQ(text.cell(4, 0).kind, Kind::Blank);
  EXPECT_EQ(text.cursor().column, 5);
}

TEST(TextLayer, WrapsPastTheLastColumnWithoutSplittingACharacter) {
  TextLayer text;
  text.locate(78, 0);
  // The two letters fill columns 78 and 79, and the cursor moves to the next row at once, without
  // waiting for another character.
  text.write("ab"sv);
  EXPECT_EQ(text.cursor(), (TextLayer::Position{0, 1}));
  text.locate(79, 3);
  text.write(kA);  // does not fit in column 79: goes whole to the next row
  EXPECT_EQ(text.cell(79, 3).kind, Kind::Blank);
  EXPECT_EQ(text.cell(0, 4).kind, Kind::Lead);
}

TEST(TextLayer, TextPastTheLastRowIsCut) {
  TextLayer text;
  text.locate(78, 24);
  text.write("abcd"sv);
  EXPECT_EQ(text.row_text(24, 78, 2), "ab");
  EXPECT_EQ(text.row_text(0, 0, 2), "  ");  // nothing wrapped to the top
}

TEST(TextLayer, ClearKeepsTheColour) {
  TextLayer text;
  // Colour 0 differs from the 7 a runtime starts with, so a clear that restored that 7 would fail
  // here.
  text.set_colour(0);
  text.write("x"sv);
  text.clear();
  EXPECT_EQ(text.cell(0, 0).kind, Kind::Blank);
  EXPECT_EQ(text.colour(), 0);
}

Rgb pixel(const Frame& frame, int x, int y) {
  // The offset counts bytes: whole rows first, then pixels within the row. The alpha byte that
  // follows the three colours is left out.
  const auto at = static_cast<std::size_t>(y * Frame::kPitch + x * Frame::kBytesPerPixel);
  return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
}

bool same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(Screen, TextShowsInItsColourAndBlankCellsShowTheDrawing) {
  Screen screen;
  screen.drawing().fill(15);
  screen.text().set_colour(0);
  screen.text().locate(1, 0);
  screen.text().write("\x88\xEA"sv);  // 一: a horizontal stroke across the middle rows
  Frame frame;
  screen.compose(frame);
  int text_pixels = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(same(pixel(frame, x, y), kPalette[15]));  // cell 0
    // Cells are 8 pixels wide, so the two cells from column 1 cover x 8 to 23.
    for (int x = 8; x < 24; ++x) text_pixels += same(pixel(frame, x, y), kPalette[0]);
  }
  EXPECT_GT(text_pixels, 8);
  EXPECT_EQ(frame.rgba[3], 0xFF);  // opaque
}

TEST(Screen, TheCaretIsTheTwoBottomRowsOfItsCell) {
  Screen screen;
  screen.drawing().fill(15);
  screen.text().set_colour(0);
  // Column 64 starts at x 512 and row 2 covers y 32 to 47, so the caret fills y 46 and 47 while 45
  // still shows the drawing.
  screen.text().set_caret(TextLayer::Position{64, 2});
  Frame frame;
  screen.compose(frame);
  for (int x = 512; x < 520; ++x) {
    EXPECT_TRUE(same(pixel(frame, x, 46), kPalette[0]));
    EXPECT_TRUE(same(pixel(frame, x, 47), kPalette[0]));
    EXPECT_TRUE(same(pixel(frame, x, 45), kPalette[15]));
  }
}

}  // namespace
}  // namespace screen
