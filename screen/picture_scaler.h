#pragma once
// Sharp scaling of a picture to a larger size, whole or fractional, for every frontend.
//
// Along each axis, output pixel x covers the source interval [x / f, (x + 1) / f), where f
// is the output size over the source size (at least 1). When that interval holds the centre
// of a source pixel, the output pixel takes that pixel's colour exactly; otherwise it blends
// the two source pixels it straddles by how much of it each covers. So every source pixel
// becomes a block of whole output pixels, blended only where two blocks meet, and the output
// pixel at the centre of every source pixel is exact; at a whole factor this is plain
// nearest-neighbour scaling. In two dimensions an output pixel blends at most a 2 x 2 group
// of neighbouring source pixels.
//
// Pixels are 32 bits of four 8-bit channels, blended channel by channel, in any channel order.
// Scaling a changed rectangle touches only the output pixels that depend on it.

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace screen {

class PictureScaler {
 public:
  // For a source of `source_width` x `source_height` pixels shown at `output_width` x
  // `output_height`, each at least the source's (std::invalid_argument otherwise).
  PictureScaler(int source_width, int source_height, int output_width, int output_height);

  int output_width() const { return static_cast<int>(columns_.size()); }
  int output_height() const { return static_cast<int>(rows_.size()); }

  // The output pixels whose colour depends on the source pixels in `changed`: those blocks,
  // and the blended edges they share with their neighbours. Empty for an empty `changed`.
  Rect output_rect(const Rect& changed) const;

  // Writes the output pixels of `out` (output coordinates, inside the output) from `source`,
  // whose rows are `source_pitch` pixels apart, to `output`, the output's pixel (0, 0), whose
  // rows are `output_pitch` pixels apart.
  void scale(const std::uint32_t* source, int source_pitch, const Rect& out, std::uint32_t* output,
             int output_pitch) const;

 private:
  // Where one output row or column takes its colour from: `weight` / 256 of source pixel
  // `first`, the rest of the next one.
  struct Tap {
    int first;
    int weight;
  };
  static std::vector<Tap> taps(int source_size, int output_size);
  // For every source pixel s (and one past the last): the first output pixel that uses s or
  // a later one, and the first that uses nothing before s.
  static std::vector<int> first_reaching(const std::vector<Tap>& taps, int source_size);
  static std::vector<int> first_starting(const std::vector<Tap>& taps, int source_size);
  // One source row scaled across output columns [begin, end) into `row`.
  void scale_row(const std::uint32_t* source_row, int begin, int end, std::uint32_t* row) const;
  // scale_row at a whole factor above 1.
  void repeat_row(const std::uint32_t* source_row, int begin, int end, std::uint32_t* row) const;

  std::vector<Tap> columns_, rows_;
  std::vector<int> first_column_reaching_, first_column_starting_;
  std::vector<int> first_row_reaching_, first_row_starting_;
  int factor_;                                        // the whole factor on both axes, or 0
  mutable std::vector<std::uint32_t> upper_, lower_;  // rows being blended
};

}  // namespace screen
