#pragma once
// What tests read back from the files a run leaves behind.

#include <filesystem>
#include <string>
#include <vector>

#include "support/png_image.h"

namespace kikaku_test {

// The whole file, byte for byte; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path);
// The names of the entries directly in `dir`, sorted.
std::vector<std::string> names_in(const std::filesystem::path& dir);
// The shots 0001.png, 0002.png, ... in `dir`, in order, up to the first one missing.
std::vector<RgbImage> shots_in(const std::filesystem::path& dir);

}  // namespace kikaku_test
