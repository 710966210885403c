// The picture's size and place (one rule for the window and the page), on the table of cases
// that the page's tests and the window's scripts read too; every picture pixel's centre exact
// at each of those sizes; and a text cell inside the picture.

#include "screen/picture_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/picture_scaler.h"

namespace screen {
namespace {

struct SizeCase {
  int output_width = 0, output_height = 0;
  PictureRect expected;
  std::string why;
};

// tests/picture_sizes.csv: a header line, then one case a line; lines of # are comments.
std::vector<SizeCase> size_cases() {
  std::ifstream in(KIKAKU_SOURCE_DIR "/tests/picture_sizes.csv");
  std::vector<SizeCase> out;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (std::exchange(header, false)) continue;
    std::istringstream fields(line);
    SizeCase c;
    PictureRect& r = c.expected;
    char comma = 0;
    fields >> c.output_width >> comma >> c.output_height >> comma >> r.x >> comma >> r.y >> comma >>
        r.width >> comma >> r.height >> comma >> r.scale >> comma;
    std::getline(fields, c.why);
    out.push_back(c);
  }
  return out;
}

TEST(PictureRectTest, TheTableOfSizesIsThere) {
  EXPECT_GE(size_cases().size(), 20U);
}

TEST(PictureRectTest, WholeFactorWhenItFillsNinetyPercentElseFractional) {
  for (const SizeCase& c : size_cases()) {
    EXPECT_EQ(picture_rect(c.output_width, c.output_height), c.expected)
        << c.output_width << " x " << c.output_height << ": " << c.why;
  }
}

// A page's canvas shows all of the picture: below the picture's size, reduced to fit.
TEST(PictureRectTest, FittedReducesBelowThePictureAndIsThePlainRuleAbove) {
  const std::vector<SizeCase> cases{
      {480, 800, {0, 250, 480, 300, 0}, "less than 1x by the width"},
      {700, 300, {110, 0, 480, 300, 0}, "less than 1x by the height"},
      {0, 0, {0, 0, 1, 1, 0}, "no room at all"},
      {1366, 768, picture_rect(1366, 768), "larger: the plain rule"},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(fitted_picture_rect(c.output_width, c.output_height), c.expected) << c.why;
  }
}

// At every size of the table the scaler gives each picture pixel's centre its colour.
TEST(PictureRectTest, EveryCentreExactAtEverySizeOfTheTable) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> source(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto& pixel : source) pixel = static_cast<std::uint32_t>(random());
  for (const SizeCase& c : size_cases()) {
    const PictureRect& r = c.expected;
    const PictureScaler scaler(kWidth, kHeight, r.width, r.height);
    std::vector<std::uint32_t> output(static_cast<std::size_t>(r.width * r.height));
    scaler.scale(source.data(), kWidth, {0, 0, r.width, r.height}, output.data(), r.width);
    int wrong = 0;
    for (int sy = 0; sy < kHeight; ++sy) {
      const int y = (2 * sy + 1) * r.height / (2 * kHeight);  // the row holding the centre
      for (int sx = 0; sx < kWidth; ++sx) {
        const int x = (2 * sx + 1) * r.width / (2 * kWidth);
        const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) +
                        static_cast<std::size_t>(x);
        if (output[at] != source[static_cast<std::size_t>(sy * kWidth + sx)]) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << r.width << " x " << r.height << ": " << c.why;
  }
}

TEST(CellRectTest, ScalesCellWithWholeFactor) {
  EXPECT_EQ(cell_rect(picture_rect(1300, 820), CellPosition{30, 2}),
            (PictureRect{10 + 30 * 16, 10 + 2 * 32, 16, 32, 2}));
}

TEST(CellRectTest, NeighbouringCellsMeetAtFractionalFactor) {
  const PictureRect picture = picture_rect(1366, 768);
  const PictureRect cell = cell_rect(picture, CellPosition{30, 2});
  EXPECT_EQ(cell, (PictureRect{68 + 460, 61, 16, 31, 0}));  // 30 * 8 * 1229 / 640 = 460.9
  const PictureRect next = cell_rect(picture, CellPosition{31, 3});
  EXPECT_EQ(next.x, cell.x + cell.width);
  EXPECT_EQ(next.y, cell.y + cell.height);
  const PictureRect last = cell_rect(picture, CellPosition{79, 24});
  EXPECT_EQ(last.x + last.width, picture.x + picture.width);
  EXPECT_EQ(last.y + last.height, picture.y + picture.height);
}

}  // namespace
}  // namespace screen
