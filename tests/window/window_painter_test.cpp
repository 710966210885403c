// The painter on SDL's dummy video driver, whose window surface is plain memory: a surface
// that holds an old picture (as the window system's image does without shared memory) must
// come out with black borders and the frame's pixels, unscaled (where changes go straight into
// the surface), at a whole and at a fractional factor.

#include "screen/sdl/window_painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace screen::sdl {
namespace {

struct Size {
  const char* name;
  int width, height;
};

class WindowPainterTest : public testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("painter", 0, 0, GetParam().width, GetParam().height, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // The surface's pixel at (x, y) as R, G, B.
  std::uint32_t pixel(int x, int y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof value);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  }

  // Fills the window's surface with a colour, as an old picture.
  void fill_surface() const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 30, 90)), 0);
  }

  // Whether the surface shows the frame of white_frame() on black borders.
  void expect_white_on_black() const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const PictureRect picture = picture_rect(surface->w, surface->h);
    int wrong = 0;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        const bool inside = x >= picture.x && x < picture.x + picture.width && y >= picture.y &&
                            y < picture.y + picture.height;
        if (pixel(x, y) != (inside ? 0xFFFFFFu : 0u) && wrong++ < 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") of " << surface->w << " x "
                        << surface->h << " is " << std::hex << pixel(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  // A frame of one colour, white, so that every picture pixel must come out white.
  static std::unique_ptr<Frame> white_frame() {
    auto frame = std::make_unique<Frame>();
    frame->rgba.fill(0xFF);
    return frame;
  }

  SDL_Window* window_ = nullptr;
};

TEST_P(WindowPainterTest, DrawsBlackBordersOverAnOldPicture) {
  fill_surface();
  const auto frame = white_frame();
  const Rect all{0, 0, kWidth, kHeight};
  WindowPainter painter(window_);
  ASSERT_TRUE(painter.paint(*frame, {&all, 1})) << painter.error();
  expect_white_on_black();
}

// A new size gives a new surface, which the repaint after it must cover, borders and all,
// though the frame has not changed.
TEST_P(WindowPainterTest, RepaintsBordersAfterAResize) {
  const auto frame = white_frame();
  const Rect all{0, 0, kWidth, kHeight};
  WindowPainter painter(window_);
  ASSERT_TRUE(painter.paint(*frame, {&all, 1})) << painter.error();
  SDL_SetWindowSize(window_, GetParam().width + 50, GetParam().height + 30);
  fill_surface();
  painter.invalidate();
  ASSERT_TRUE(painter.paint(*frame, {})) << painter.error();
  expect_white_on_black();
}

// Changes painted as they come, a few pixels in text cells reported whole (a line across a
// band, scattered dots, a filled block, a change in colour alone, one that undoes itself, a
// line sloping the other way),
// leave the window as a whole paint of the last frame does.
TEST_P(WindowPainterTest, ChangesPaintedInTurnEqualAWholePaint) {
  auto frame = std::make_unique<Frame>();
  const auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = frame->rgba.data() + y * Frame::kPitch + x * Frame::kBytesPerPixel;
    p[0] = r, p[1] = g, p[2] = b, p[3] = 0xFF;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) set(x, y, 0, 0, static_cast<std::uint8_t>(x ^ y));
  }
  const Rect all{0, 0, kWidth, kHeight};
  WindowPainter painter(window_);
  ASSERT_TRUE(painter.paint(*frame, {&all, 1})) << painter.error();
  const std::vector<std::vector<Rect>> steps = {
      {{0, 16, 640, 32}},    // a diagonal line in two bands
      {{96, 0, 64, 400}},    // dots down a column of cells
      {{200, 100, 80, 48}},  // a block, filled
      {{200, 100, 80, 48}},  // the same block in another colour
      {{8, 384, 8, 16}},     // reported, not changed
      {{0, 64, 640, 16}},    // a line sloping back, a row's pixels left of the row above
      {{8, 208, 632, 16}},   // an outline's two edges, one across a 64-pixel chunk's end
  };
  for (std::size_t step = 0; step < steps.size(); ++step) {
    for (int i = 0; i < 32; ++i) {
      if (step == 0) set(i * 20 + 3, 16 + i, 255, 255, 0);
      if (step == 1) set(97 + i % 61, i * 12 + 5, 0, 200, 0);
      if (step == 5) set(620 - i * 19, 64 + i / 2, 255, 0, 255);
      if (step == 6 && i < 16) {
        set(8 + 63, 208 + i, 10, 20, 30);
        set(8 + 64, 208 + i, 10, 20, 30);
        set(630 - i, 208 + i, 90, 20, 30);
      }
    }
    for (int y = 102; y < 140 && step >= 2 && step < 4; ++y) {
      for (int x = 201; x < 270; ++x) set(x, y, step == 2 ? 250 : 40, 40, 40);
    }
    ASSERT_TRUE(painter.paint(*frame, steps[step])) << painter.error();
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  std::vector<std::uint32_t> painted;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) painted.push_back(pixel(x, y));
  }
  fill_surface();
  WindowPainter whole(window_);
  ASSERT_TRUE(whole.paint(*frame, {&all, 1})) << whole.error();
  int wrong = 0;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const std::uint32_t expected = pixel(x, y);
      const std::uint32_t got = painted[static_cast<std::size_t>(y * surface->w + x)];
      if (got != expected && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not "
                      << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A composition drawn over the picture stays over it while the picture changes beneath, and
// taken away leaves the window as a whole paint of the frame does, blended edges and all.
TEST_P(WindowPainterTest, AnOverlayStaysOverChangesAndLeavesNoTrace) {
  auto frame = std::make_unique<Frame>();
  for (std::size_t i = 0; i < frame->rgba.size(); ++i) {
    frame->rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0xFF : (i / 4 * 7) & 0x7F);
  }
  const Rect all{0, 0, kWidth, kHeight};
  WindowPainter painter(window_);
  ASSERT_TRUE(painter.paint(*frame, {&all, 1})) << painter.error();
  const CellPosition caret{34, 2};
  const auto picture =
      picture_rect(SDL_GetWindowSurface(window_)->w, SDL_GetWindowSurface(window_)->h);
  // The output pixel at the centre of picture pixel (x, y).
  const auto shown = [&](int x, int y) {
    return pixel(picture.x + (2 * x + 1) * picture.width / (2 * kWidth),
                 picture.y + (2 * y + 1) * picture.height / (2 * kHeight));
  };
  painter.set_overlay(CompositionOverlay("かみ", 0, 2, caret));
  ASSERT_TRUE(painter.paint(*frame, {})) << painter.error();
  EXPECT_EQ(shown(272, 47), 0xFFFFFFu);  // the underline, white
  EXPECT_EQ(shown(272, 32), 0u);         // on black
  std::fill(frame->rgba.begin() + 40 * Frame::kPitch, frame->rgba.begin() + 41 * Frame::kPitch,
            0x10);
  const Rect changed{0, 32, kWidth, 16};
  ASSERT_TRUE(painter.paint(*frame, {&changed, 1})) << painter.error();
  EXPECT_EQ(shown(272, 47), 0xFFFFFFu);
  EXPECT_EQ(shown(272, 40), 0u);
  EXPECT_EQ(shown(100, 40), 0x101010u);
  painter.set_overlay({});
  ASSERT_TRUE(painter.paint(*frame, {})) << painter.error();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  std::vector<std::uint32_t> painted;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) painted.push_back(pixel(x, y));
  }
  fill_surface();
  WindowPainter whole(window_);
  ASSERT_TRUE(whole.paint(*frame, {&all, 1})) << whole.error();
  int wrong = 0;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (painted[static_cast<std::size_t>(y * surface->w + x)] != pixel(x, y) && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPainterTest,
                         testing::Values(Size{"Unscaled", 640, 400}, Size{"Exact", 1280, 800},
                                         Size{"WholeWithBorders", 1000, 700},
                                         Size{"Fractional", 1366, 768},
                                         Size{"TallFractional", 700, 1000}),
                         [](const testing::TestParamInfo<Size>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
}  // namespace screen::sdl
