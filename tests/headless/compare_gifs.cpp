// compare_gifs A B: whether two animated GIFs show the same animation: the same size, colour
// table and looping, and frame by frame the same picture for the same delay. Their bytes may
// differ (another giflib may compress otherwise). Prints the first difference and exits 1;
// exits 2 when a file is not a GIF that can be read.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/gif_animation.h"

namespace {

// What a viewer shows: each frame's picture and how long it lasts.
struct Shown {
  std::vector<kikaku_test::RgbImage> pictures;
  std::vector<int> delays;
};

Shown shown(const kikaku_test::GifAnimation& gif) {
  Shown out;
  gif.play([&](const kikaku_test::GifFrame& frame, const kikaku_test::RgbImage& picture) {
    out.pictures.push_back(picture);
    out.delays.push_back(frame.delay);
  });
  return out;
}

// The first difference between the two, or nothing.
std::optional<std::string> difference(const kikaku_test::GifAnimation& a,
                                      const kikaku_test::GifAnimation& b) {
  if (a.width != b.width || a.height != b.height) return "the sizes differ";
  if (a.colours != b.colours) return "the colour tables differ";
  if (a.loops != b.loops) return "the looping differs";
  const Shown left = shown(a), right = shown(b);
  for (std::size_t i = 0; i < left.pictures.size() && i < right.pictures.size(); ++i) {
    const std::string frame = "frame " + std::to_string(i + 1);
    if (left.delays[i] != right.delays[i]) {
      return frame + " lasts " + std::to_string(left.delays[i]) + " and " +
             std::to_string(right.delays[i]) + " centiseconds";
    }
    if (const long pixels = kikaku_test::differing_pixels(left.pictures[i], right.pictures[i]))
      return frame + " shows " + std::to_string(pixels) + " pixels otherwise";
  }
  if (left.pictures.size() != right.pictures.size()) {
    return "they have " + std::to_string(left.pictures.size()) + " and " +
           std::to_string(right.pictures.size()) + " frames";
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_gifs A B\n");
    return 2;
  }
  const auto a = kikaku_test::read_gif(argv[1]), b = kikaku_test::read_gif(argv[2]);
  for (const auto* gif : {&a, &b}) {
    if (!*gif) {
      std::fprintf(stderr, "compare_gifs: %s is not a GIF that can be read\n",
                   argv[gif == &a ? 1 : 2]);
      return 2;
    }
  }
  if (const auto why = difference(*a, *b)) {
    std::printf("%s and %s differ: %s\n", argv[1], argv[2], why->c_str());
    return 1;
  }
  return 0;
}
