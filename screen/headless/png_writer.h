#pragma once
// Writes a Frame as a 640 x 400 PNG of 8-bit RGB pixels (the alpha byte is dropped).

#include <filesystem>
#include <stdexcept>

#include "screen/frame.h"

namespace screen::headless {

// A PNG that could not be written; the message says why, without the file's name.
class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `frame` to `path`, beside it and renamed into place, replacing a regular file there
// (see ReplacingFile for what is refused). Throws PngError.
void write_png(const std::filesystem::path& path, const Frame& frame);

}  // namespace screen::headless
