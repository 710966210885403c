// The scaler: nearest-neighbour at whole factors; at fractional ones every source
// pixel's centre exact, blending only across block edges and only of 2 x 2 neighbours; and a
// changed rectangle rescaled alone gives what a whole rescale gives.

#include "screen/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace screen {
namespace {

struct Image {
  int width, height;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Image random_image(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Image image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (auto& pixel : image.pixels) pixel = static_cast<std::uint32_t>(random());
  return image;
}

void scale_into(const PictureScaler& scaler, const Image& source, const Rect& out, Image& output) {
  scaler.scale(source.pixels.data(), source.width, out, output.pixels.data(), output.width);
}

Image scaled(const Image& source, int width, int height) {
  const PictureScaler scaler(source.width, source.height, width, height);
  Image output{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  scale_into(scaler, source, {0, 0, width, height}, output);
  return output;
}

int channel(std::uint32_t pixel, int c) {
  return static_cast<int>(pixel >> (8 * c) & 0xFF);
}

struct Size {
  int source_width, source_height, output_width, output_height;
};

class WholeFactorTest : public testing::TestWithParam<Size> {};

TEST_P(WholeFactorTest, EqualsNearestNeighbour) {
  const Size s = GetParam();
  const Image source = random_image(s.source_width, s.source_height, 1);
  const Image output = scaled(source, s.output_width, s.output_height);
  const int f = s.output_width / s.source_width;
  for (int y = 0; y < s.output_height; ++y) {
    for (int x = 0; x < s.output_width; ++x) {
      ASSERT_EQ(output.at(x, y), source.at(x / f, y / f)) << x << ", " << y;
    }
  }
}

// A part of the output that starts or ends inside a block (a window smaller than the
// picture cuts it anywhere) gets the same pixels as the whole output there, and nothing
// outside it is written.
TEST_P(WholeFactorTest, ScalesAPartCutInsideBlocks) {
  const Size s = GetParam();
  const Image source = random_image(s.source_width, s.source_height, 2);
  const Image whole = scaled(source, s.output_width, s.output_height);
  const PictureScaler scaler(s.source_width, s.source_height, s.output_width, s.output_height);
  const int f = s.output_width / s.source_width;
  const Rect parts[] = {{1, 1, s.output_width - 2, 3},      // both ends inside a block
                        {f + 1, 0, std::max(1, f - 2), 1},  // inside one block
                        {0, 0, 2 * f + 1, 2},               // ends one into a block
                        {s.output_width - 1, s.output_height - 1, 1, 1}};
  for (const Rect& part : parts) {
    Image output{s.output_width, s.output_height,
                 std::vector<std::uint32_t>(whole.pixels.size(), 0x12345678)};
    scale_into(scaler, source, part, output);
    for (int y = 0; y < s.output_height; ++y) {
      for (int x = 0; x < s.output_width; ++x) {
        const bool inside =
            x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
        ASSERT_EQ(output.at(x, y), inside ? whole.at(x, y) : 0x12345678U)
            << "part at " << part.x << ", " << part.width << ": " << x << ", " << y;
      }
    }
  }
}

// Factors 1 to 7: each whole factor up to 5 has a loop of its own.
INSTANTIATE_TEST_SUITE_P(Factors, WholeFactorTest,
                         testing::Values(Size{13, 7, 13, 7}, Size{13, 7, 26, 14},
                                         Size{13, 7, 39, 21}, Size{13, 7, 52, 28},
                                         Size{640, 400, 1280, 800}, Size{64, 40, 320, 200},
                                         Size{13, 7, 78, 42}, Size{13, 7, 91, 49}));

class FractionalFactorTest : public testing::TestWithParam<Size> {};

TEST_P(FractionalFactorTest, KeepsEveryCentreExact) {
  const Size s = GetParam();
  const Image source = random_image(s.source_width, s.source_height, 2);
  const Image output = scaled(source, s.output_width, s.output_height);
  // The output pixel that holds the centre of source pixel (sx, sy).
  const auto centre = [](int v, int from, int to) { return (2 * v + 1) * to / (2 * from); };
  for (int sy = 0; sy < s.source_height; ++sy) {
    for (int sx = 0; sx < s.source_width; ++sx) {
      ASSERT_EQ(output.at(centre(sx, s.source_width, s.output_width),
                          centre(sy, s.source_height, s.output_height)),
                source.at(sx, sy))
          << sx << ", " << sy;
    }
  }
}

TEST_P(FractionalFactorTest, BlendsOnlyTwoByTwoNeighbours) {
  const Size s = GetParam();
  const Image source = random_image(s.source_width, s.source_height, 3);
  const Image output = scaled(source, s.output_width, s.output_height);
  for (int y = 0; y < s.output_height; ++y) {
    const int sy = y * s.source_height / s.output_height;
    const int sy1 = std::min(sy + 1, s.source_height - 1);
    for (int x = 0; x < s.output_width; ++x) {
      const int sx = x * s.source_width / s.output_width;
      const int sx1 = std::min(sx + 1, s.source_width - 1);
      for (int c = 0; c < 4; ++c) {
        const int v[] = {channel(source.at(sx, sy), c), channel(source.at(sx1, sy), c),
                         channel(source.at(sx, sy1), c), channel(source.at(sx1, sy1), c)};
        const int value = channel(output.at(x, y), c);
        ASSERT_GE(value, *std::min_element(std::begin(v), std::end(v))) << x << ", " << y;
        ASSERT_LE(value, *std::max_element(std::begin(v), std::end(v))) << x << ", " << y;
      }
    }
  }
}

// Stripes one source pixel wide: sharp scaling blends at most one output column at each of
// their edges, where a smooth scaler would blur them all.
TEST_P(FractionalFactorTest, BlendsAtMostOneColumnPerEdge) {
  const Size s = GetParam();
  Image source{s.source_width, s.source_height, {}};
  for (int y = 0; y < s.source_height; ++y) {
    for (int x = 0; x < s.source_width; ++x) source.pixels.push_back(x % 2 ? 0xFFFFFFFF : 0);
  }
  const Image output = scaled(source, s.output_width, s.output_height);
  int blended = 0;
  for (int x = 0; x < s.output_width; ++x) {
    if (output.at(x, 0) != 0 && output.at(x, 0) != 0xFFFFFFFF) ++blended;
  }
  EXPECT_LE(blended, s.source_width - 1);
  EXPECT_GT(blended, 0);  // a fractional factor does blend some
}

// Whether output pixel x of `to` takes one source pixel's colour exactly: its interval
// [x / f, (x + 1) / f) (start included, end not) holds the centre of one of `from` source
// pixels, or lies inside one. An oracle apart from the scaler's own arithmetic, trying every
// source pixel, in twice-scaled whole numbers.
bool takes_one_colour(int x, int from, int to) {
  const long start = 2L * x * from, end = 2L * (x + 1) * from;
  for (long s = 0; s < from; ++s) {
    const long centre = (2 * s + 1) * to, left = 2 * s * to, right = 2 * (s + 1) * to;
    if ((start <= centre && centre < end) || (left <= start && end <= right)) return true;
  }
  return false;
}

// Stripes one source pixel wide, across and down: an output pixel is blended exactly where
// its interval straddles two source pixels and holds neither centre, also where a centre
// falls on an interval's end (at 768 px across, 128 columns), which belongs to the next.
TEST_P(FractionalFactorTest, BlendsExactlyWhereNoCentreFallsInside) {
  const Size s = GetParam();
  Image source{s.source_width, s.source_height, {}};
  for (int y = 0; y < s.source_height; ++y) {
    for (int x = 0; x < s.source_width; ++x) source.pixels.push_back((x + y) % 2 ? 0xFFFFFFFF : 0);
  }
  const Image output = scaled(source, s.output_width, s.output_height);
  const auto exact = [](std::uint32_t pixel) { return pixel == 0 || pixel == 0xFFFFFFFF; };
  for (int x = 0; x < s.output_width; ++x) {
    ASSERT_EQ(exact(output.at(x, 0)), takes_one_colour(x, s.source_width, s.output_width))
        << "column " << x;
  }
  for (int y = 0; y < s.output_height; ++y) {
    ASSERT_EQ(exact(output.at(0, y)), takes_one_colour(y, s.source_height, s.output_height))
        << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Factors, FractionalFactorTest,
                         testing::Values(Size{13, 7, 25, 13},         // just under 2
                                         Size{640, 400, 1229, 768},   // a 1366 x 768 screen
                                         Size{640, 400, 1600, 1000},  // 2.5
                                         Size{640, 400, 768, 480},    // centres on interval ends
                                         Size{64, 40, 73, 45}));      // just over 1

class ChangedRectTest : public testing::TestWithParam<Size> {};

TEST_P(ChangedRectTest, RescaledAloneEqualsWholeRescale) {
  const Size s = GetParam();
  const PictureScaler scaler(s.source_width, s.source_height, s.output_width, s.output_height);
  const Rect changes[] = {{0, 0, 1, 1},
                          {5, 3, 1, 1},
                          {3, 2, 4, 3},
                          {s.source_width - 1, s.source_height - 1, 1, 1},
                          {0, s.source_height - 2, s.source_width, 2}};
  for (const Rect& change : changes) {
    Image source = random_image(s.source_width, s.source_height, 4);
    Image output = scaled(source, s.output_width, s.output_height);
    const Image other = random_image(s.source_width, s.source_height, 5);
    for (int y = change.y; y < change.y + change.height; ++y) {
      for (int x = change.x; x < change.x + change.width; ++x) {
        source.pixels[static_cast<std::size_t>(y * source.width + x)] = other.at(x, y);
      }
    }
    scale_into(scaler, source, scaler.output_rect(change), output);
    EXPECT_EQ(output.pixels, scaled(source, s.output_width, s.output_height).pixels)
        << "change at " << change.x << ", " << change.y << ", " << change.width << " x "
        << change.height;
  }
}

INSTANTIATE_TEST_SUITE_P(Factors, ChangedRectTest,
                         testing::Values(Size{13, 7, 13, 7}, Size{13, 7, 39, 21},
                                         Size{13, 7, 25, 13}, Size{13, 7, 17, 9}));

TEST(PictureScalerTest, EmptyChangeTouchesNothing) {
  const PictureScaler scaler(640, 400, 1229, 768);
  const Rect out = scaler.output_rect({10, 10, 0, 5});
  EXPECT_EQ(out.width * out.height, 0);
}

TEST(PictureScalerTest, RefusesToShrink) {
  EXPECT_THROW(PictureScaler(640, 400, 639, 400), std::invalid_argument);
}

// Exact values where blocks meet: 2 -> 3 blends its middle pixel half and half; 3 -> 5 blends
// two pixels, each two thirds of the pixel it mostly covers (171 / 256 and 85 / 256, rounded).
TEST(PictureScalerTest, BlendsByCoverageWithExactValues) {
  struct Case {
    std::vector<std::uint32_t> source, expected;
    const char* what;
  };
  const Case cases[] = {
      {{0x00000000, 0xFFFFFFFF}, {0x00000000, 0x80808080, 0xFFFFFFFF}, "2 -> 3"},
      {{0x00000000, 0xFFFFFFFF, 0x80808080},
       {0x00000000, 0x55555555, 0xFFFFFFFF, 0xAAAAAAAA, 0x80808080},
       "3 -> 5"},
      {{0x000000FF, 0x0000FF00}, {0x000000FF, 0x00008080, 0x0000FF00}, "each channel apart"},
  };
  for (const Case& c : cases) {
    const int from = static_cast<int>(c.source.size());
    const int to = static_cast<int>(c.expected.size());
    const PictureScaler scaler(from, 1, to, 1);
    std::vector<std::uint32_t> row(c.expected.size());
    scaler.scale(c.source.data(), from, {0, 0, to, 1}, row.data(), to);
    EXPECT_EQ(row, c.expected) << c.what;
    // Down the columns the same.
    const PictureScaler down(1, from, 1, to);
    std::vector<std::uint32_t> column(c.expected.size());
    down.scale(c.source.data(), 1, {0, 0, 1, to}, column.data(), 1);
    EXPECT_EQ(column, c.expected) << c.what << ", down";
  }
}

}  // namespace
}  // namespace screen
