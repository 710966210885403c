#pragma once
// Animated GIFs decoded with giflib for tests: the header's facts, each frame's rectangle,
// delay and disposal, and the picture a viewer shows while each frame lasts.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "png_image.h"

namespace kikaku_test {

using GifColours = std::vector<std::array<std::uint8_t, 3>>;

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = 0;                      // centiseconds
  int disposal = 0;                   // giflib's DISPOSE_* code
  int transparent = -1;               // the index that leaves the canvas as it is; -1: none
  GifColours local_colours;           // empty when the frame takes the global table
  std::vector<std::uint8_t> indices;  // width x height colour indices, rows top first
};

struct GifAnimation {
  std::string version;  // "GIF87a" or "GIF89a"
  int width = 0, height = 0;
  int background = 0;
  GifColours colours;        // the global colour table
  std::optional<int> loops;  // the NETSCAPE2.0 loop count (0: for ever), if it has one
  std::vector<GifFrame> frames;

  long duration() const;  // centiseconds, all delays together
  // Calls `show` with each frame and the picture while it lasts: the frames so far drawn on
  // the canvas (but for their transparent pixels), each after the one before was disposed of
  // as it asks.
  void play(const std::function<void(const GifFrame&, const RgbImage&)>& show) const;
};

// Nothing when the file is missing or is not a GIF that giflib reads whole.
std::optional<GifAnimation> read_gif(const std::filesystem::path& path);

}  // namespace kikaku_test
