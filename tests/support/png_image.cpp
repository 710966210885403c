/*
 * Decodes PNGs with libpng's simplified API and compares them pixel by pixel.
 */
#include "png_image.h"

#include <png.h>

#include <cstring>

namespace kikaku_test {

std::optional<RgbImage> read_png(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts palette or grey
  // files to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

long differing_pixels(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height) return static_cast<long>(a.width) * a.height;
  long n = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    // The comparison adds 0 or 1, so a pixel counts once however many of its channels differ.
    n += std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0;
  }
  return n;
}

}  // namespace kikaku_test
