/*
 * Checks write_png by reading its output back through libpng and by making it fail, once with an
 * impossible path and once with a file size limit. Failures must arrive as PngError, and a file
 * already at the path must survive them. Each test works in a scratch directory of its own.
 */
#include "screen/headless/png_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "png_reader.h"
#include "support/scratch_dir.h"

namespace screen::headless {
namespace {

// A pattern that tells rows, columns and channels apart; alpha is not written.
std::unique_ptr<Frame> pattern_frame() {
  auto frame = std::make_unique<Frame>();
  for (std::size_t i = 0; i < frame->rgba.size(); ++i) {
    // In the first row byte 4 is 28 and byte 5 is 35. The quotient adds one more for each kPitch
    // bytes, so a shifted row shows, and the remainder keeps values below 251.
    frame->rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : (i * 7 + i / Frame::kPitch) % 251);
  }
  return frame;
}

TEST(PngWriter, WritesEveryPixelAsRgb) {
  const auto frame = pattern_frame();
  const kikaku_test::ScratchDir scratch("png-writer-");
  const auto path = scratch.path() / "pattern.png";
  write_png(path, *frame);

  const RgbImage rgb = read_png(path);
  ASSERT_EQ(rgb.width, kWidth);
  ASSERT_EQ(rgb.height, kHeight);
  ASSERT_EQ(rgb.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::size_t p = 0; p < rgb.pixels.size() / 3; ++p) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The file has three bytes a pixel, the frame four: green of pixel 2 is byte 7 against byte
      // 9.
      ASSERT_EQ(rgb.pixels[p * 3 + c], frame->rgba[p * 4 + c]) << "pixel " << p << " channel " << c;
    }
  }
}

TEST(PngWriter, ReportsAFileThatCannotBeCreated) {
  const kikaku_test::ScratchDir scratch("png-writer-");
  const auto file = scratch.path() / "a-regular-file";
  std::ofstream(file) << "x";
  auto frame = std::make_unique<Frame>();
  // A regular file cannot be a parent directory, so creating the PNG fails whatever the user's
  // permissions.
  EXPECT_THROW(write_png(file / "0001.png", *frame), PngError);
}

TEST(PngWriter, ReportsAWriteThatFailsAndLeavesTheFileThatWasThere) {
  const kikaku_test::ScratchDir scratch("png-writer-");
  const auto& dir = scratch.path();
  std::ofstream(dir / "0001.png") << "earlier";
  const auto frame = pattern_frame();
  try {
    // The encoded pattern must outgrow this limit, or no error comes.
    const kikaku_test::FileSizeLimit limit(1024);
    write_png(dir / "0001.png", *frame);
    ADD_FAILURE() << "no error";
  } catch (const PngError& e) {
    EXPECT_STREQ(e.what(), std::strerror(EFBIG));
  }
  // One entry means that no temporary file stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  std::ifstream in(dir / "0001.png");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "earlier");
}

}  // namespace
}  // namespace screen::headless
