#include "screen/headless/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "png_reader.h"

namespace screen::headless {
namespace {

std::filesystem::path temp_path(const char* name) {
  return std::filesystem::path(testing::TempDir()) / name;
}

TEST(PngWriter, WritesEveryPixelAsRgb) {
  auto frame = std::make_unique<Frame>();
  // A pattern that tells rows, columns and channels apart; alpha is not written.
  for (std::size_t i = 0; i < frame->rgba.size(); ++i) {
    frame->rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : (i * 7 + i / Frame::kPitch) % 251);
  }
  const auto path = temp_path("pattern.png");
  write_png(path, *frame);

  const RgbImage rgb = read_png(path);
  ASSERT_EQ(rgb.width, kWidth);
  ASSERT_EQ(rgb.height, kHeight);
  ASSERT_EQ(rgb.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::size_t p = 0; p < rgb.pixels.size() / 3; ++p) {
    for (std::size_t c = 0; c < 3; ++c) {
      ASSERT_EQ(rgb.pixels[p * 3 + c], frame->rgba[p * 4 + c]) << "pixel " << p << " channel " << c;
    }
  }
}

TEST(PngWriter, ReportsAFileThatCannotBeCreated) {
  const auto file = temp_path("a-regular-file");
  std::ofstream(file) << "x";
  auto frame = std::make_unique<Frame>();
  EXPECT_THROW(write_png(file / "0001.png", *frame), PngError);
}

TEST(PngWriter, ReportsAWriteThatFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto frame = std::make_unique<Frame>();
  EXPECT_THROW(write_png("/dev/full", *frame), PngError);
}

}  // namespace
}  // namespace screen::headless
