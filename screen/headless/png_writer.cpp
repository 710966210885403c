#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace screen::headless {

namespace {

constexpr std::size_t kRgbPitch = static_cast<std::size_t>(kWidth) * 3;

std::vector<std::uint8_t> rgb_of(const Frame& frame) {
  std::vector<std::uint8_t> rgb(kRgbPitch * kHeight);
  const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
  for (std::size_t i = 0; i < pixels; ++i) {
    std::memcpy(&rgb[i * 3], &frame.rgba[i * Frame::kBytesPerPixel], 3);
  }
  return rgb;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void fail_with_errno() {
  throw PngError(std::strerror(errno));
}

}  // namespace

void write_png(const std::filesystem::path& path, const Frame& frame) {
  const std::vector<std::uint8_t> rgb = rgb_of(frame);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) fail_with_errno();

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  const int written = png_image_write_to_stdio(&image, file.get(), 0, rgb.data(),
                                               static_cast<png_int_32>(kRgbPitch), nullptr);
  if (written == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    throw PngError(message);
  }
  // fclose flushes what the stream still holds: a full disk shows here.
  if (std::fclose(file.release()) != 0) fail_with_errno();
}

}  // namespace screen::headless
