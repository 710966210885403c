// The picture's size and its scaling for the page, in the program's own code: the page asks
// fitted_picture_rect() where the picture goes and cell_rect() where its text input goes,
// and has PictureScaler scale the rectangles that changed into an image of the canvas's
// device pixels, which it puts on the canvas as they are (web/picture.js). So the page shows
// exactly what the window shows at the same size.
// WebAssembly build only.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/frame.h"
#include "screen/picture_layout.h"
#include "screen/picture_scaler.h"

namespace {

// One canvas's scaling: the picture as the scaler reads it (RGBA bytes, a pixel a 32-bit
// number), the scaler for the canvas's size, and the canvas's image (RGBA, rows of its width).
struct CanvasScaler {
  CanvasScaler(int width, int height)
      : scaler(screen::kWidth, screen::kHeight, width, height),
        image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
  std::vector<std::uint32_t> source =
      std::vector<std::uint32_t>(static_cast<std::size_t>(screen::kWidth) * screen::kHeight);
  screen::PictureScaler scaler;
  std::vector<std::uint32_t> image;
};

// What the exports return: a place or a rectangle, read by the page.
std::array<int, 5> answer{};

}  // namespace

extern "C" {

// The picture's place in an area of `width` x `height` device pixels, all of it shown: x, y,
// width, height and the whole factor (0 when fractional), at the address returned.
EMSCRIPTEN_KEEPALIVE int* kikaku_picture_rect(int width, int height) {
  const screen::PictureRect r = screen::fitted_picture_rect(width, height);
  answer = {r.x, r.y, r.width, r.height, r.scale};
  return answer.data();
}

// Text cell `column`, `row` of a picture shown at `width` x `height` device pixels: its x, y,
// width and height in those pixels, at the address returned.
EMSCRIPTEN_KEEPALIVE int* kikaku_cell_rect(int width, int height, int column, int row) {
  const screen::PictureRect r =
      screen::cell_rect({0, 0, width, height, 0}, screen::CellPosition{column, row});
  answer = {r.x, r.y, r.width, r.height, 0};
  return answer.data();
}

// A scaler for a canvas of `width` x `height` device pixels, each side at least the
// picture's (nullptr otherwise), until kikaku_scaler_free().
EMSCRIPTEN_KEEPALIVE CanvasScaler* kikaku_scaler_new(int width, int height) {
  if (width < screen::kWidth || height < screen::kHeight) return nullptr;
  return new CanvasScaler(width, height);
}

EMSCRIPTEN_KEEPALIVE void kikaku_scaler_free(CanvasScaler* scaler) {
  delete scaler;
}

// The canvas's image, which kikaku_scale() writes into.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kikaku_scaler_image(CanvasScaler* scaler) {
  return reinterpret_cast<std::uint8_t*>(scaler->image.data());
}

// Where the page may write a whole picture (RGBA, 640 x 400) for kikaku_scale() to take.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kikaku_scaler_source(CanvasScaler* scaler) {
  return reinterpret_cast<std::uint8_t*>(scaler->source.data());
}

// Takes the rectangle `x`, `y`, `width`, `height` of the picture at `rgba` (a frame; or, when
// 0, what was written at kikaku_scaler_source()) and scales it into the canvas's image: the
// rectangle of the image that changed (x, y, width, height) at the address returned.
EMSCRIPTEN_KEEPALIVE int* kikaku_scale(CanvasScaler* scaler, const std::uint8_t* rgba, int x, int y,
                                       int width, int height) {
  answer = {};
  const screen::Rect rect = screen::intersect({x, y, width, height}, screen::kWholeScreen);
  if (rect.width == 0) return answer.data();
  if (rgba != nullptr) {
    for (int row = rect.y; row < rect.y + rect.height; ++row) {
      const auto at = static_cast<std::size_t>(row * screen::kWidth + rect.x);
      std::memcpy(&scaler->source[at], rgba + at * screen::Frame::kBytesPerPixel,
                  static_cast<std::size_t>(rect.width) * screen::Frame::kBytesPerPixel);
    }
  }
  const screen::Rect out = scaler->scaler.output_rect(rect);
  scaler->scaler.scale(scaler->source.data(), screen::kWidth, out, scaler->image.data(),
                       scaler->scaler.output_width());
  answer = {out.x, out.y, out.width, out.height, 0};
  return answer.data();
}

}  // extern "C"
