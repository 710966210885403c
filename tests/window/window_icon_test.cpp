#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/sdl/icon_pixels.h"

namespace {

// The embedded icon is the committed 48-pixel PNG's pixels, byte for byte, so that the window
// shows what the desktop entry's icon theme shows.
TEST(WindowIcon, IsTheCommittedPngsPixels) {
  const std::string path = KIKAKU_SOURCE_DIR "/app/icons/48.png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));

  ASSERT_EQ(screen::sdl::kIconSize, 48);
  ASSERT_EQ(image.width, 48u);
  ASSERT_EQ(image.height, 48u);
  const std::vector<std::uint8_t> embedded(screen::sdl::kIconPixels,
                                           screen::sdl::kIconPixels + rgba.size());
  EXPECT_EQ(embedded, rgba);
}

}  // namespace
