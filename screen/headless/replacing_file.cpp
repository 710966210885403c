#include "replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace screen::headless {

namespace {

[[noreturn]] void fail_with_errno() {
  throw std::system_error(errno, std::generic_category());
}

// mkstemp() makes a file only its owner may read; a new file gets what the umask allows.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path destination)
    : destination_(std::move(destination)) {
  // A hidden name in the same directory, so that the rename stays within one file system.
  std::string pattern =
      (destination_.parent_path() / ("." + destination_.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) fail_with_errno();
  temporary_ = name.data();
  if (fchmod(descriptor, new_file_mode()) != 0 || (stream_ = fdopen(descriptor, "wb")) == nullptr) {
    const int error = errno;
    close(descriptor);
    discard();
    throw std::system_error(error, std::generic_category());
  }
}

ReplacingFile::~ReplacingFile() {
  discard();
}

void ReplacingFile::commit() {
  // fclose flushes what the stream still holds: a full disk shows here.
  const bool closed = std::fclose(std::exchange(stream_, nullptr)) == 0;
  const int error = errno;
  std::error_code renamed;
  if (closed) std::filesystem::rename(temporary_, destination_, renamed);
  if (!closed || renamed) {
    discard();
    throw std::system_error(closed ? renamed : std::error_code(error, std::generic_category()));
  }
  temporary_.clear();
}

void ReplacingFile::discard() noexcept {
  if (stream_ != nullptr) std::fclose(std::exchange(stream_, nullptr));
  if (!temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
  }
}

}  // namespace screen::headless
