#pragma once
// Decoded PNG images for tests: references are compared by their pixels, never by their
// file bytes, so that a different encoder or compression level changes nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kikaku_test {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows top first
  bool operator==(const RgbImage&) const = default;
};

// Nothing when the file is missing or is not a PNG.
std::optional<RgbImage> read_png(const std::filesystem::path& path);
// The number of pixels in which two images of the same size differ (all of them when the
// sizes differ).
long differing_pixels(const RgbImage& a, const RgbImage& b);

}  // namespace kikaku_test
