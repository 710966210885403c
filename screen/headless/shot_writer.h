#pragma once
// The recorder's --shots: numbered PNGs of the screen as the window shows it, DIR/0001.png,
// DIR/0002.png, ... (at least four digits), one for each call of take(); a frame a frame
// step showed takes the next number too, with its place in its animation:
// DIR/0003-frame-07.png (at least two digits).
//
// The shots of an earlier run in the directory go first, so that none of them is taken for
// one of this run: every file with a name that take() could give is removed, and nothing
// else. A name of a shot that holds something other than a regular file that may be
// replaced (a link, a directory, a read-only file) stops the run before anything is removed.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "screen/frame.h"

namespace screen::headless {

// Whether `name` is one that take() or take_frame() gives a shot: "0001.png", ..., "9999.png",
// "10000.png", ..., "0003-frame-07.png", ...
bool is_shot_name(std::string_view name);

class ShotWriter {
 public:
  // Creates `directory` and its parents where missing, and removes the shots there. Throws
  // ProgramExit (status 1) when it cannot.
  explicit ShotWriter(std::filesystem::path directory);

  // Writes the next shot, of `frame`. Throws ProgramExit (status 1) when it cannot.
  void take(const Frame& frame);
  // Writes the next shot, of frame `index` of an animation.
  void take_frame(const Frame& frame, std::size_t index);

 private:
  void remove_earlier_shots() const;
  void write(const std::string& name, const Frame& frame);

  std::filesystem::path directory_;
  unsigned next_ = 1;  // number of the next shot
};

}  // namespace screen::headless
