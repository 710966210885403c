// The GIF writer's timing, merging and rectangles, read back with giflib.

#include "screen/headless/gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "screen/palette.h"
#include "support/files.h"
#include "support/gif_animation.h"
#include "support/scratch_dir.h"

namespace screen::headless {
namespace {

namespace fs = std::filesystem;

constexpr Rect kWhole{0, 0, kWidth, kHeight};

void fill(Frame& frame, const Rect& rect, int colour) {
  const Rgb rgb = kPalette[static_cast<std::size_t>(colour)];
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      std::uint8_t* pixel = &frame.rgba[static_cast<std::size_t>(y * Frame::kPitch + x * 4)];
      pixel[0] = rgb.r;
      pixel[1] = rgb.g;
      pixel[2] = rgb.b;
      pixel[3] = 0xFF;
    }
  }
}

kikaku_test::RgbImage rgb_of(const Frame& frame) {
  kikaku_test::RgbImage image{kWidth, kHeight, {}};
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
    image.rgb.insert(image.rgb.end(), &frame.rgba[i], &frame.rgba[i + 3]);
  return image;
}

// The GIF at `path` as giflib reads it, having checked that it shows exactly the pictures
// `added`, one after another.
std::optional<kikaku_test::GifAnimation> read_showing(
    const fs::path& path, const std::vector<kikaku_test::RgbImage>& added) {
  auto gif = kikaku_test::read_gif(path);
  if (!gif) {
    ADD_FAILURE() << "giflib cannot read " << path;
    return gif;
  }
  std::vector<kikaku_test::RgbImage> shown;
  gif->play([&](const kikaku_test::GifFrame&, const kikaku_test::RgbImage& picture) {
    shown.push_back(picture);
  });
  EXPECT_EQ(shown.size(), added.size());
  for (std::size_t i = 0; i < std::min(shown.size(), added.size()); ++i)
    EXPECT_EQ(kikaku_test::differing_pixels(shown[i], added[i]), 0) << "picture " << i;
  return gif;
}

class GifWriterTest : public testing::Test {
 protected:
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path());
    return found;
  }

  const kikaku_test::ScratchDir scratch_{"gif-writer-"};
  const fs::path dir_ = scratch_.path();
};

// A frame added at `seconds` once `paint` is filled with palette colour `colour`; it says
// `changed` changed (the painted rectangle when empty).
struct Step {
  double seconds;
  Rect paint;
  int colour;
  Rect changed{};
};
struct Written {
  Rect rect;
  int delay;  // centiseconds
  bool operator==(const Written&) const = default;
};
void PrintTo(const Written& w, std::ostream* os) {
  *os << w.rect.width << "x" << w.rect.height << "+" << w.rect.x << "+" << w.rect.y << " for "
      << w.delay;
}
struct Case {
  const char* name;
  std::vector<Step> steps;
  double end;
  std::vector<Written> frames;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class GifWriterCases : public GifWriterTest, public testing::WithParamInterface<Case> {};

TEST_P(GifWriterCases, WritesTheFramesTheirTimesAsk) {
  const Case& c = GetParam();
  auto frame = std::make_unique<Frame>();
  GifWriter writer(dir_ / "case.gif");
  for (const Step& step : c.steps) {
    fill(*frame, step.paint, step.colour);
    const Rect changed = step.changed.width > 0 ? step.changed : step.paint;
    writer.add(*frame, std::span(&changed, 1), step.seconds);
  }
  writer.finish(c.end);

  const auto gif = kikaku_test::read_gif(dir_ / "case.gif");
  ASSERT_TRUE(gif);
  std::vector<Written> frames;
  kikaku_test::RgbImage last;
  gif->play([&](const kikaku_test::GifFrame& f, const kikaku_test::RgbImage& picture) {
    frames.push_back({{f.left, f.top, f.width, f.height}, f.delay});
    EXPECT_EQ(f.disposal, 1);  // left in place
    EXPECT_TRUE(f.local_colours.empty());
    last = picture;
  });
  EXPECT_EQ(frames, c.frames);
  EXPECT_TRUE(last == rgb_of(*frame)) << "the GIF ends on another picture";
}

constexpr Rect kA{8, 16, 8, 16}, kB{100, 100, 4, 4}, kC{126, 110, 4, 4};  // kC spans 4 cells

INSTANTIATE_TEST_SUITE_P(
    Cases, GifWriterCases,
    testing::Values(
        Case{"the first picture, whole, from time 0", {{0.5, kA, 4}}, 1.0, {{kWhole, 100}}},
        Case{"delays from rounded cumulative times",
             {{0, {0, 0, 1, 1}, 15},
              {1 / 60., {1, 0, 1, 1}, 15},
              {2 / 60., {2, 0, 1, 1}, 15},
              {3 / 60., {3, 0, 1, 1}, 15}},
             4 / 60.,
             {{kWhole, 2}, {{1, 0, 1, 1}, 1}, {{2, 0, 1, 1}, 2}, {{3, 0, 1, 1}, 2}}},
        Case{"a picture that differs nowhere adds its time to the one before",
             {{0, kA, 4}, {0.1, kA, 4}, {0.25, kB, 2}},
             0.3,
             {{kWhole, 25}, {kB, 5}}},
        Case{"pictures within one centisecond come out as the last",
             {{0, kA, 4}, {0.1, kB, 2}, {0.104, kC, 1}},
             0.2,
             {{kWhole, 10}, {{100, 100, 30, 14}, 10}}},
        Case{"a picture undone within one centisecond leaves only its time",
             {{0, kA, 4}, {0.1, kB, 2}, {0.1, kB, 0}},
             0.2,
             {{kWhole, 20}}},
        Case{"the rectangle is what really differs within a wider change",
             {{0, {100, 100, 50, 50}, 3}, {0.1, {100, 100, 50, 51}, 3, kWhole}},
             0.2,
             {{kWhole, 10}, {{100, 150, 50, 1}, 10}}},
        Case{"a delay over 655.35 s goes on in a frame of one pixel",
             {{0, kA, 4}, {1000, kB, 2}},
             1000.5,
             {{kWhole, 65535}, {{0, 0, 1, 1}, 34465}, {kB, 50}}}));

// Scattered pixels of three colours change, over and over, then pixels of all sixteen: every
// picture shows exactly as it was added, the unchanged pixels of a frame are transparent where
// that makes the strings longer, and a frame whose changes take every colour has none left
// for transparency.
TEST_F(GifWriterTest, ShowsEveryPictureExactlyThroughTransparentPixels) {
  auto frame = std::make_unique<Frame>();
  std::vector<kikaku_test::RgbImage> added;
  GifWriter writer(dir_ / "scatter.gif");
  const auto add = [&](double seconds) {
    writer.add(*frame, std::span(&kWhole, 1), seconds);
    added.push_back(rgb_of(*frame));
  };
  std::uint32_t seed = 1;
  const auto random = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed >> 16) % below;
  };
  fill(*frame, kWhole, 1);
  add(0);
  constexpr Rect kArea{40, 30, 200, 120};
  for (int step = 1; step <= 7; ++step) {
    for (int i = 0; i < 3000; ++i) {
      fill(*frame, {kArea.x + random(kArea.width), kArea.y + random(kArea.height), 1, 1},
           random(3));
    }
    if (step == 1) fill(*frame, {300, 200, 1, 1}, 2);
    add(step * 0.1);
  }
  for (int colour = 0; colour < 16; ++colour)
    fill(*frame, {300 + colour, 201, 1, 1}, colour);  // all but 1, on colour 1
  fill(*frame, {300, 200, 1, 1}, 1);                  // and 1, on 2
  add(0.8);
  writer.finish(1);

  const auto gif = read_showing(dir_ / "scatter.gif", added);
  ASSERT_TRUE(gif);
  ASSERT_FALSE(HasFailure());

  EXPECT_EQ(gif->frames.front().transparent, -1);  // nothing shows before it
  EXPECT_EQ(gif->frames.back().transparent, -1);
  long transparent = 0;
  for (std::size_t i = 1; i + 1 < gif->frames.size(); ++i) {
    const kikaku_test::GifFrame& f = gif->frames[i];
    ASSERT_GE(f.transparent, 0) << "frame " << i << " changes pixels in colours 0 to 2 only";
    transparent += std::ranges::count(f.indices, f.transparent);
  }
  EXPECT_GT(transparent, 0);
}

// The colour indices of a GIF image's LZW data, read strictly: the codes widen as the
// decoder's table grows, a full table takes no entry, and the data ends with the end code and
// nothing after it but the last byte's padding; nothing when it does not. giflib's decoder
// stops at the image's last pixel and never reads the end code, so this reads it.
std::optional<std::vector<std::uint8_t>> strict_lzw(const std::string& data) {
  constexpr int kClear = 16, kEnd = 17, kFirstFree = 18, kFirstWidth = 5, kCodes = 4096;
  std::vector<std::pair<int, std::uint8_t>> entries(kCodes);  // the string before, last index
  std::size_t bit = 0;
  const auto read = [&](int width) -> int {
    if (bit + static_cast<std::size_t>(width) > data.size() * 8) return -1;
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit)
      code |= (static_cast<unsigned char>(data[bit / 8]) >> (bit % 8) & 1) << i;
    return code;
  };
  const auto string_of = [&](int code) {
    std::vector<std::uint8_t> string;
    for (; code >= kFirstFree; code = entries[static_cast<std::size_t>(code)].first)
      string.push_back(entries[static_cast<std::size_t>(code)].second);
    string.push_back(static_cast<std::uint8_t>(code));
    std::ranges::reverse(string);
    return string;
  };
  std::vector<std::uint8_t> indices;
  int width = kFirstWidth, next = kFirstFree, before = -1;
  for (int code = read(width); code != kEnd; code = read(width)) {
    if (code < 0 || (code >= kEnd && code > next) || (code == next && before < 0))
      return std::nullopt;
    if (code == kClear) {
      width = kFirstWidth, next = kFirstFree, before = -1;
      continue;
    }
    std::vector<std::uint8_t> string = string_of(code == next ? before : code);
    if (code == next) string.push_back(string.front());
    if (before >= 0 && next < kCodes)
      entries[static_cast<std::size_t>(next++)] = {before, string.front()};
    if (next == 1 << width && width < 12) ++width;
    indices.insert(indices.end(), string.begin(), string.end());
    before = code;
  }
  if ((data.size() * 8 - bit) >= 8) return std::nullopt;
  return indices;
}

// The LZW data of each image in a GIF file, its sub-blocks joined.
std::vector<std::string> lzw_data_of(const std::string& gif) {
  std::vector<std::string> images;
  std::size_t at = 13 + 3 * 16;  // the header, the screen and the global colour table
  const auto sub_blocks = [&] {
    std::string joined;
    for (std::size_t length; (length = static_cast<unsigned char>(gif.at(at++))) != 0; at += length)
      joined += gif.substr(at, length);
    return joined;
  };
  while (gif.at(at) != ';') {
    if (gif.at(at) == '!') {
      at += 2;  // the introducer and the label
      sub_blocks();
    } else {
      at += 10 + 1;  // the descriptor (no local colour table) and the minimum code size
      images.push_back(sub_blocks());
    }
  }
  return images;
}

// Pictures that drive the LZW codes to their edges: a picture of one colour (strings that
// grow a pixel a code, to hundreds of pixels), a row whose end code falls where the codes
// widen, a frame of one pixel, noise in sixteen colours (tables that fill up and start again
// many times a frame, the codes widening through every width), then noise on noise where
// half the pixels may be transparent. giflib shows each exactly as it was added, and the
// strict reader reads the same indices, to the end code.
TEST_F(GifWriterTest, EncodesPicturesThatReachTheCodesEdges) {
  auto frame = std::make_unique<Frame>();
  std::vector<kikaku_test::RgbImage> added;
  GifWriter writer(dir_ / "edges.gif");
  double seconds = 0;
  const auto add = [&](const Rect& changed) {
    writer.add(*frame, std::span(&changed, 1), seconds);
    seconds += 0.1;
    added.push_back(rgb_of(*frame));
  };
  std::uint32_t seed = 7;
  const auto random = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed >> 16) % below;
  };
  const auto noise = [&](const Rect& area, int step) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x + y % step; x < area.x + area.width; x += step)
        fill(*frame, {x, y, 1, 1}, random(16));
    }
  };
  fill(*frame, kWhole, 9);
  add(kWhole);
  // 239 pixels that repeat no pair of colours (the start of a sequence of every pair: 0, 0 1,
  // 0 2, ... 0 15, 1, 1 2, ...), each changed to it from another colour: one code each, and
  // the last entry that a decoder makes is 255, where the codes widen to nine bits. Read in
  // eight, the end code would end the data on a byte.
  std::vector<int> pairs;
  for (int first = 0; first < 16; ++first) {
    pairs.push_back(first);
    for (int second = first + 1; second < 16; ++second) pairs.insert(pairs.end(), {first, second});
  }
  constexpr Rect kRow{0, 0, 239, 1};
  for (const int shift : {1, 0}) {
    for (int x = 0; x < kRow.width; ++x)
      fill(*frame, {x, 0, 1, 1}, (pairs[static_cast<std::size_t>(x)] + shift) % 16);
    add(kRow);
  }
  fill(*frame, {5, 5, 1, 1}, 0);
  add({5, 5, 1, 1});
  noise(kWhole, 1);
  add(kWhole);
  noise(kWhole, 2);
  add(kWhole);
  writer.finish(seconds);

  const auto gif = read_showing(dir_ / "edges.gif", added);
  ASSERT_TRUE(gif);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(gif->frames[2].width, kRow.width);
  EXPECT_EQ(gif->frames[3].width * gif->frames[3].height, 1);

  const std::vector<std::string> data = lzw_data_of(kikaku_test::file_text(dir_ / "edges.gif"));
  ASSERT_EQ(data.size(), gif->frames.size());
  for (std::size_t i = 0; i < data.size(); ++i)
    EXPECT_EQ(strict_lzw(data[i]), gif->frames[i].indices) << "frame " << i;
}

// A table that holds many strings of two indices, a free choice between them after it: the
// first rows mix pixels changed to 5 and pixels kept in 0 at random, both without a choice (0
// is the transparent index, which no change takes), and the rows below are kept in 5, each
// 5 or transparent. From there, so many strings of the table go on together that the search
// follows only the first of them. giflib and the strict reader show the picture as it was.
TEST_F(GifWriterTest, EncodesAChoiceThatManyStringsGoOnThrough) {
  auto frame = std::make_unique<Frame>();
  std::vector<kikaku_test::RgbImage> added;
  GifWriter writer(dir_ / "wide.gif");
  const auto add = [&](double seconds) {
    writer.add(*frame, std::span(&kWhole, 1), seconds);
    added.push_back(rgb_of(*frame));
  };
  constexpr int kMixedRows = 16;
  fill(*frame, {0, 0, kWidth, kMixedRows}, 0);
  fill(*frame, {0, kMixedRows, kWidth, kHeight - kMixedRows}, 5);
  add(0);
  std::uint32_t seed = 3;
  for (int y = 0; y < kMixedRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      if (seed >> 31) fill(*frame, {x, y, 1, 1}, 5);
    }
  }
  fill(*frame, {kWidth - 1, kHeight - 1, 1, 1}, 6);  // the frame reaches the last row
  add(0.1);
  writer.finish(0.2);

  const auto gif = read_showing(dir_ / "wide.gif", added);
  ASSERT_TRUE(gif);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(gif->frames.back().transparent, 0);
  EXPECT_EQ(gif->frames.back().height, kHeight);
  const std::vector<std::string> data = lzw_data_of(kikaku_test::file_text(dir_ / "wide.gif"));
  ASSERT_EQ(data.size(), gif->frames.size());
  EXPECT_EQ(strict_lzw(data.back()), gif->frames.back().indices);
}

TEST_F(GifWriterTest, AFileThatCannotBeMadeIsAnError) {
  EXPECT_THROW(GifWriter(dir_ / "missing" / "x.gif"), GifError);
}

TEST_F(GifWriterTest, LeavesNothingWhenItFailsOrIsNotFinished) {
  auto frame = std::make_unique<Frame>();
  {
    GifWriter unfinished(dir_ / "x.gif");
    unfinished.add(*frame, std::span(&kWhole, 1), 0);
    EXPECT_EQ(files().size(), 1u);  // the temporary
  }
  EXPECT_TRUE(files().empty());

  // The name taken by a directory while the GIF was written.
  GifWriter writer(dir_ / "taken.gif");
  writer.add(*frame, std::span(&kWhole, 1), 0);
  fs::create_directory(dir_ / "taken.gif");
  EXPECT_THROW(writer.finish(1), GifError);
  EXPECT_EQ(files(), std::vector<fs::path>{dir_ / "taken.gif"});
}

}  // namespace
}  // namespace screen::headless
