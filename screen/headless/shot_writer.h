#pragma once
// The recorder's --shots: numbered PNGs of the screen as the window shows it, DIR/0001.png,
// DIR/0002.png, ... (at least four digits), one for each call of take().

#include <filesystem>

#include "screen/frame.h"

namespace screen::headless {

class ShotWriter {
 public:
  // Creates `directory` and its parents where missing. Throws ProgramExit (status 1) when it
  // cannot.
  explicit ShotWriter(std::filesystem::path directory);

  // Writes the next shot, of `frame`. Throws ProgramExit (status 1) when it cannot.
  void take(const Frame& frame);

 private:
  std::filesystem::path directory_;
  unsigned next_ = 1;  // number of the next shot
};

}  // namespace screen::headless
