// window, then line, with arbitrary numbers. The input is four floats for window (their raw
// bytes, so every NaN, infinity, subnormal and huge value turns up), then commands of four
// floats and five bytes: op, colour, shape, fill and pattern, each a signed byte. Each
// command goes to the runtime as the lesson would call it; besides, its end points, mapped
// as the runtime maps them, are drawn on framebuffers of their own on the heap, where the
// address sanitizer sees a pixel written off the screen, and three promises are checked:
// overwriting and exclusive-or plot the same pixels (so no pixel is plotted twice), no pixel
// lies outside the figure's bounding box, and its end points or corners are plotted.

#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz_bodies.h"
#include "screen/framebuffer.h"
#include "screen/program_exit.h"
#include "screen/rasterizer.h"
#include "screen/runtime.h"
#include "screen/world_mapping.h"
#include "support/no_input_frontend.h"

namespace kikaku_fuzz {
namespace {

using screen::Framebuffer;
using screen::PixelOp;
using screen::PixelPoint;

constexpr std::size_t kCommandSize = 4 * sizeof(float) + 5;
constexpr int kMaxCommands = 8;  // enough to mix shapes; more only slows each input down

class Reader {
 public:
  explicit Reader(Input input) : input_(input) {}
  std::size_t left() const { return input_.size() - pos_; }
  float number() {
    float f;
    std::memcpy(&f, input_.data() + pos_, sizeof f);
    pos_ += sizeof f;
    return f;
  }
  int small() { return static_cast<std::int8_t>(input_[pos_++]); }

 private:
  Input input_;
  std::size_t pos_ = 0;
};

void draw(Framebuffer& target, PixelOp op, int shape, PixelPoint a, PixelPoint b) {
  screen::Rasterizer raster(target, op, 15);
  if (shape == 0) raster.segment(a, b);
  if (shape == 1) raster.rectangle_outline(a, b);
  if (shape == 2) raster.rectangle_filled(a, b);
}

// Draws the figure both ways on blank framebuffers and compares them.
void check_figure(int shape, PixelPoint a, PixelPoint b) {
  static const auto blank = std::make_unique<Framebuffer>();
  static const auto overwritten = std::make_unique<Framebuffer>();
  static const auto exclusive = std::make_unique<Framebuffer>();
  overwritten->fill(0);
  exclusive->fill(0);
  draw(*overwritten, PixelOp::Overwrite, shape, a, b);
  draw(*exclusive, PixelOp::ExclusiveOr, shape, a, b);
  require(*overwritten == *exclusive, "a pixel was plotted twice");
  // Blanking the bounding box must leave nothing.
  screen::Rasterizer(*exclusive, PixelOp::Overwrite, 0).rectangle_filled(a, b);
  require(*exclusive == *blank, "a pixel outside the figure's bounding box");
  // The end points, and for rectangles all four corners, are part of the figure.
  const PixelPoint corners[] = {a, b, {a.x, b.y}, {b.x, a.y}};
  for (std::size_t i = 0; i < (shape == 0 ? 2U : 4U); ++i) {
    if (Framebuffer::contains(corners[i].x, corners[i].y)) {
      require(overwritten->at(corners[i].x, corners[i].y) != 0,
              "an end point or corner was not plotted");
    }
  }
}

}  // namespace

void rasterizer_body(Input input) {
  Reader in(input);
  if (in.left() < 4 * sizeof(float)) return;
  kikaku_test::NoInputFrontend frontend;
  const auto runtime = std::make_unique<screen::Runtime>(frontend);
  screen::WorldMapping mapping;
  const float x1 = in.number(), y1 = in.number(), x2 = in.number(), y2 = in.number();
  runtime->window(x1, y1, x2, y2);
  mapping.set(x1, y1, x2, y2);

  for (int n = 0; n < kMaxCommands && in.left() >= kCommandSize; ++n) {
    const float ax = in.number(), ay = in.number(), bx = in.number(), by = in.number();
    const int op = in.small(), colour = in.small(), shape = in.small(), fill = in.small();
    const int pattern = in.small();
    runtime->line(ax, ay, bx, by, op, colour, shape, fill, pattern);
    const auto a = mapping.to_pixel(ax, ay);
    const auto b = mapping.to_pixel(bx, by);
    if (a && b && shape >= 0 && shape <= 2) check_figure(shape, *a, *b);
  }
  // The drawing and the text layer share the screen: a stray write past the drawing would
  // land in the text layer.
  const screen::TextLayer& text = runtime->screen().text();
  for (int row = 0; row < screen::kRows; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      require(text.cell(column, row) == screen::TextLayer::Cell{}, "the text layer changed");
    }
  }
}

}  // namespace kikaku_fuzz
