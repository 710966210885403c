/*
 * Ties a uniquely named directory to an object's lifetime.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace kikaku_test {

namespace fs = std::filesystem;

namespace {

fs::path temporary_root() {
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return tmpdir && *tmpdir ? fs::path(tmpdir) : fs::path("/tmp");
}

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix) {
  const std::string pattern = (temporary_root() / (prefix + "XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()))
    throw fs::filesystem_error("cannot make a scratch directory", pattern,
                               std::error_code(errno, std::generic_category()));
  path_ = name.data();
}

ScratchDir::~ScratchDir() {
  // With an error code, remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace kikaku_test
