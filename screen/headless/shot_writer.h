#pragma once
// The recorder's --shots: numbered PNGs of the screen as the window shows it, DIR/0001.png,
// DIR/0002.png, ... (at least four digits), one for each call of take().

#include <filesystem>
#include <memory>

#include "screen/frame.h"
#include "screen/screen.h"

namespace screen::headless {

class ShotWriter {
 public:
  // Creates `directory` and its parents where missing. Throws ProgramExit (status 1) when it
  // cannot.
  explicit ShotWriter(std::filesystem::path directory);

  // Writes the next shot of `screen`. Throws ProgramExit (status 1) when it cannot.
  void take(const Screen& screen);

 private:
  std::filesystem::path directory_;
  unsigned next_ = 1;             // number of the next shot
  std::unique_ptr<Frame> frame_;  // composed anew for each shot; too big for the stack
};

}  // namespace screen::headless
