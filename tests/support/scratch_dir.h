#pragma once
// A directory of a test's own for the files it makes, so that test runs at the same time on
// one machine (two build trees, two checkouts) never share or remove each other's files.

#include <filesystem>
#include <string>

namespace kikaku_test {

class ScratchDir {
 public:
  // Makes a new, empty directory under TMPDIR (/tmp when unset) named `prefix` and six
  // random characters; throws std::filesystem::filesystem_error when it cannot.
  explicit ScratchDir(const std::string& prefix);
  // Removes the directory with all it holds.
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kikaku_test
