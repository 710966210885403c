#pragma once
// Maps world coordinates, as the program passes them, to pixels.

#include <optional>

#include "rasterizer.h"

namespace screen {

class WorldMapping {
 public:
  // Maps the world rectangle (x1, y1)-(x2, y2) onto the whole screen. A rectangle with no
  // width or height, or with a coordinate that is not finite, leaves the mapping unchanged.
  void set(float x1, float y1, float x2, float y2);

  // The pixel of a world point: the mapped coordinate v goes to floor(v + 0.5), clamped to
  // -32768..32767. Nothing for a coordinate that is not finite.
  std::optional<PixelPoint> to_pixel(float x, float y) const;

 private:
  double x0_ = 0, y0_ = 0;            // world point at the top-left pixel
  double x_scale_ = 1, y_scale_ = 1;  // pixels per world unit
};

}  // namespace screen
