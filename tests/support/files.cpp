/*
 * Reads back what a run left on disk as plain values that a test can compare.
 */
#include "support/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kikaku_test {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    found.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no set order, so only the sort makes the list comparable.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<RgbImage> shots_in(const fs::path& dir) {
  std::vector<RgbImage> shots;
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", n);
    auto shot = read_png(dir / name);
    // An undecodable shot ends the list just as a missing one does: with 0003.png damaged, two
    // shots come back.
    if (!shot) return shots;
    shots.push_back(std::move(*shot));
  }
}

}  // namespace kikaku_test
