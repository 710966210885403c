#pragma once
// Reads a PNG back as 8-bit RGB, for tests that check what was written.

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace screen::headless {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // R, G, B of each pixel, row by row
};

// The image at `path`; an empty one, with a test failure, when it cannot be read.
inline RgbImage read_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  RgbImage rgb{static_cast<int>(image.width), static_cast<int>(image.height),
               std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, rgb.pixels.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  return rgb;
}

}  // namespace screen::headless
