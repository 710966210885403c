// Drawing through a renderer, on SDL's dummy video driver (whose software renderer presents
// into the window's surface in memory, where the test reads it): what the canvas holds
// reaches the window, and a present of one changed rectangle keeps the rest of the picture
// that earlier presents sent.

#include "screen/sdl/window_texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace screen::sdl {
namespace {

class WindowTextureTest : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("texture", 0, 0, 64, 48, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    texture_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // The window's pixel at (x, y), as R, G, B.
  std::uint32_t shown(int x, int y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    std::uint32_t value = 0;
    std::memcpy(&value,
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                sizeof value);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  }

  SDL_Window* window_ = nullptr;
  std::optional<WindowTexture> texture_;
};

TEST_F(WindowTextureTest, PresentsTheCanvasAndKeepsWhatDidNotChange) {
  texture_.emplace(window_);
  SDL_Surface* canvas = texture_->canvas();
  ASSERT_NE(canvas, nullptr) << SDL_GetError();
  ASSERT_EQ(canvas->w, 64);
  ASSERT_EQ(canvas->h, 48);
  SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0xFF, 0, 0));
  const SDL_Rect all{0, 0, 64, 48};
  ASSERT_TRUE(texture_->show({&all, 1})) << SDL_GetError();
  EXPECT_EQ(shown(0, 0), 0xFF0000u);
  EXPECT_EQ(shown(63, 47), 0xFF0000u);

  // A change in the canvas outside the rectangle sent must not show; the one inside must.
  SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0xFF));
  const SDL_Rect changed{10, 20, 5, 4};
  ASSERT_TRUE(texture_->show({&changed, 1})) << SDL_GetError();
  EXPECT_EQ(shown(10, 20), 0x0000FFu);
  EXPECT_EQ(shown(14, 23), 0x0000FFu);
  EXPECT_EQ(shown(15, 23), 0xFF0000u);
  EXPECT_EQ(shown(0, 0), 0xFF0000u);
  EXPECT_EQ(texture_->canvas(), canvas) << "a canvas of the same size is kept";
}

TEST_F(WindowTextureTest, MakesANewCanvasForANewSize) {
  texture_.emplace(window_);
  ASSERT_NE(texture_->canvas(), nullptr) << SDL_GetError();
  SDL_SetWindowSize(window_, 80, 50);
  SDL_Surface* canvas = texture_->canvas();
  ASSERT_NE(canvas, nullptr) << SDL_GetError();
  EXPECT_EQ(canvas->w, 80);
  EXPECT_EQ(canvas->h, 50);
}

}  // namespace
}  // namespace screen::sdl
