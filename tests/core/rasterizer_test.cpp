/*
 * Checks which pixels the drawing operations touch and how world coordinates turn into pixels. The
 * drawing tests work on a framebuffer and count the pixels of one colour afterwards. Most draw
 * with exclusive-or, because a pixel plotted twice flips back and so shows up as a wrong count.
 * The mapping tests cover rounding, limits, non-finite input and an empty world rectangle.
 */
#include "screen/rasterizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "screen/world_mapping.h"

namespace screen {
namespace {

int count_colour(const Framebuffer& fb, std::uint8_t colour) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += fb.at(x, y) == colour;
  return n;
}

struct SegmentCase {
  PixelPoint a, b;
  // For a segment wholly on the screen this is the longer axis distance plus one: 283 to 493
  // across gives 210 + 1 = 211. Clipping leaves only the visible part, so x from -10 to 5 gives 0
  // to 5, which is 6.
  int pixels;  // on the screen, each plotted once
};

class Segments : public testing::TestWithParam<SegmentCase> {};

TEST_P(Segments, PlotsBothEndsEachPixelOnceAndExclusiveOrTwiceRestores) {
  const SegmentCase& c = GetParam();
  Framebuffer fb;
  fb.fill(15);
  Rasterizer(fb, PixelOp::ExclusiveOr, 13).segment(c.a, c.b);
  // Each plotted pixel toggled once: 15 ^ 13 = 2. A pixel plotted twice would read 15.
  EXPECT_EQ(count_colour(fb, 2), c.pixels);
  // An end may lie off the screen, as in the clipped cases, so its pixel is read only when the
  // framebuffer contains it.
  if (Framebuffer::contains(c.a.x, c.a.y)) {
    EXPECT_EQ(fb.at(c.a.x, c.a.y), 2);
  }
  if (Framebuffer::contains(c.b.x, c.b.y)) {
    EXPECT_EQ(fb.at(c.b.x, c.b.y), 2);
  }
  // The same segment again must hit exactly the same pixels: 2 ^ 13 = 15 brings back the
  // background everywhere.
  Rasterizer(fb, PixelOp::ExclusiveOr, 13).segment(c.a, c.b);
  EXPECT_EQ(count_colour(fb, 15), kWidth * kHeight);
}

INSTANTIATE_TEST_SUITE_P(
    AllDirections, Segments,
    testing::Values(SegmentCase{{10, 10}, {10, 10}, 1},   // a point
                    SegmentCase{{10, 10}, {20, 10}, 11},  // horizontal
                    SegmentCase{{20, 30}, {20, 10}, 21},  // vertical, upwards
                    SegmentCase{{0, 0}, {9, 9}, 10},      // diagonal
                    SegmentCase{{310, 377}, {13, 377}, 298},
                    SegmentCase{{283, 81}, {493, 63}, 211},  // shallow, rising
                    SegmentCase{{519, 358}, {310, 377}, 210},
                    SegmentCase{{100, 377}, {520, 80}, 421},        // the first sheet's diagonal
                    SegmentCase{{-10, 5}, {5, 5}, 6},               // clipped on the left
                    SegmentCase{{630, 395}, {650, 395}, 10},        // clipped on the right
                    SegmentCase{{-32768, -32768}, {-5, 900}, 0}));  // wholly off the screen

TEST(Rectangles, OutlinePlotsEachPixelOnceIncludingCorners) {
  Framebuffer fb;
  Rasterizer(fb, PixelOp::ExclusiveOr, 5).rectangle_outline({522, 379}, {98, 78});
  // The rows take the corners and the columns leave them out: 2 * 425 + 2 * 300 = 1450. A corner
  // drawn by both would flip back to 0 and be missing.
  EXPECT_EQ(count_colour(fb, 5), 2 * (522 - 98 + 1) + 2 * (379 - 78 - 1));
  for (PixelPoint corner : {PixelPoint{98, 78}, {522, 78}, {98, 379}, {522, 379}})
    EXPECT_EQ(fb.at(corner.x, corner.y), 5);
  EXPECT_EQ(fb.at(99, 79), 0);  // inside stays
}

TEST(Rectangles, DegenerateOutlinesAreARowOrAColumn) {
  Framebuffer fb;
  Rasterizer(fb, PixelOp::ExclusiveOr, 1).rectangle_outline({5, 5}, {9, 5});
  Rasterizer(fb, PixelOp::ExclusiveOr, 1).rectangle_outline({20, 5}, {20, 9});
  // Five pixels each. Drawing the two coinciding sides separately would cancel them out and leave
  // none.
  EXPECT_EQ(count_colour(fb, 1), 10);
}

TEST(Rectangles, FilledCoversTheScreenWhenClipped) {
  Framebuffer fb;
  Rasterizer(fb, PixelOp::Overwrite, 15).rectangle_filled({-100, -100}, {32767, 32767});
  EXPECT_EQ(count_colour(fb, 15), kWidth * kHeight);
}

TEST(WorldMapping, HalvesGoToConsecutivePixels) {
  WorldMapping mapping;
  // One world unit is one pixel here, so the table shows the rounding alone.
  mapping.set(0, 0, 639, 399);
  // 226.5 and 227.5 must not share a pixel, or the three-pixel bands of the smaller sheets
  // get gaps.
  struct Case {
    float world;
    int pixel;
  };
  // Halves round upwards, also below zero: -0.5 gives 0 and -1.5 gives -1. Rounding halves to even
  // would send both 227.5 and 228.5 to 228. Huge values stop at the signed 16-bit limits.
  for (const Case c : {Case{226.5F, 227},
                       {227.5F, 228},
                       {228.5F, 229},
                       {174.25F, 174},
                       {248.5F, 249},
                       {-0.5F, 0},
                       {-1.5F, -1},
                       {0.49F, 0},
                       {1e9F, 32767},
                       {-1e9F, -32768}}) {
    EXPECT_EQ(mapping.to_pixel(c.world, 0)->x, c.pixel) << c.world;
  }
}

TEST(WorldMapping, NonFiniteCoordinatesMapToNothing) {
  WorldMapping mapping;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    EXPECT_FALSE(mapping.to_pixel(bad, 1).has_value());
    EXPECT_FALSE(mapping.to_pixel(1, bad).has_value());
  }
}

TEST(WorldMapping, ScalesAndIgnoresAnEmptyRectangle) {
  WorldMapping mapping;
  mapping.set(0, 0, 1, 1);
  EXPECT_EQ(mapping.to_pixel(1, 1)->x, 639);
  EXPECT_EQ(mapping.to_pixel(1, 1)->y, 399);
  mapping.set(5, 5, 5, 9);  // no width: the mapping stays
  // Still the 0 to 1 mapping: 0.5 * 639 = 319.5, which rounds up to 320.
  EXPECT_EQ(mapping.to_pixel(0.5F, 0.5F)->x, 320);
}

}  // namespace
}  // namespace screen
