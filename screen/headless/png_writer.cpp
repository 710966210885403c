/*
 * Packs a frame's pixels into RGB rows and has libpng encode them through a ReplacingFile's
 * stream. The destination changes only at commit(), so a failure before it leaves whatever was
 * there. Failures of libpng and of the file both leave as PngError.
 */
#include "png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "replacing_file.h"

namespace screen::headless {

namespace {

// Bytes from one row to the next, with no padding: 640 x 3 = 1920.
constexpr std::size_t kRgbPitch = static_cast<std::size_t>(kWidth) * 3;

std::vector<std::uint8_t> rgb_of(const Frame& frame) {
  std::vector<std::uint8_t> rgb(kRgbPitch * kHeight);
  const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
  for (std::size_t i = 0; i < pixels; ++i) {
    std::memcpy(&rgb[i * 3], &frame.rgba[i * Frame::kBytesPerPixel], 3);
  }
  return rgb;
}

}  // namespace

void write_png(const std::filesystem::path& path, const Frame& frame) {
  const std::vector<std::uint8_t> rgb = rgb_of(frame);
  try {
    ReplacingFile file(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    const int written = png_image_write_to_stdio(&image, file.stream(), 0, rgb.data(),
                                                 static_cast<png_int_32>(kRgbPitch), nullptr);
    // Throwing before commit() makes the ReplacingFile's destructor remove the temporary. The
    // message is copied first.
    if (written == 0) {
      // libpng says only "Write Error" for a failed write; the system's reason says more.
      const std::string message =
          file.write_error() != 0 ? std::strerror(file.write_error()) : image.message;
      png_image_free(&image);
      throw PngError(message);
    }
    // The stream's last buffered bytes are written here, so a full disk may show only now.
    file.commit();
  } catch (const OutputError& error) {
    throw PngError(error.what());
  }
}

}  // namespace screen::headless
