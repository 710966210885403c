#include "replacing_file.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace screen::headless {

namespace {

namespace fs = std::filesystem;

// Times the destination may change between the check and the rename before the write gives up.
constexpr int kPlacingAttempts = 3;

[[noreturn]] void fail_with(int error) {
  throw OutputError(std::strerror(error));
}

[[noreturn]] void fail_with_errno() {
  fail_with(errno);
}

// Why a path holding a file of `mode` is refused, or nullptr for a regular file.
const char* refusal_of(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

// Whether the file's permissions let this process write it. Root may write any file, but a
// file that grants no one write permission is still one not to be replaced.
bool writable(const fs::path& path, mode_t mode) {
  if (geteuid() == 0) return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  // Another failure (a read-only file system) shows, with its reason, when the file is placed.
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

// mkstemp() makes a file only its owner may read; a new file gets what the umask allows.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool rename_flags_unsupported(int error) {
  return error == EINVAL || error == ENOSYS;
}

}  // namespace

std::optional<FileIdentity> check_replaceable(const fs::path& path) {
  // No file can have an empty name (the temporary would go to the current directory).
  if (path.empty()) fail_with(ENOENT);
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    fail_with_errno();
  }
  if (const char* refusal = refusal_of(status.st_mode)) throw OutputError(refusal);
  if (!writable(path, status.st_mode)) throw OutputError("is read-only");
  return FileIdentity{status.st_dev, status.st_ino, status.st_mode};
}

ReplacingFile::ReplacingFile(fs::path destination) : destination_(std::move(destination)) {
  const std::optional<FileIdentity> existing = check_replaceable(destination_);
  // A hidden name in the same directory, so that the rename stays within one file system.
  std::string pattern =
      (destination_.parent_path() / ("." + destination_.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) fail_with_errno();
  temporary_ = name.data();
  const mode_t mode = existing ? existing->mode & 0777 : new_file_mode();
  const cookie_io_functions_t io{nullptr, write_out, nullptr, close_descriptor};
  if (fchmod(descriptor_, mode) != 0 || (stream_ = fopencookie(this, "wb", io)) == nullptr) {
    const int error = errno;
    discard();
    fail_with(error);
  }
}

// The stream's writes, so that the first failure's reason is kept: a C stream keeps only
// that one failed, and the writers over it (giflib, libpng, an ostream) may lose errno.
ssize_t ReplacingFile::write_out(void* self, const char* data, std::size_t size) {
  auto& file = *static_cast<ReplacingFile*>(self);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(file.descriptor_, data + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (file.write_error_ == 0) file.write_error_ = wrote < 0 ? errno : EIO;
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return static_cast<ssize_t>(done);
}

int ReplacingFile::close_descriptor(void* self) {
  auto& file = *static_cast<ReplacingFile*>(self);
  const int closed = close(std::exchange(file.descriptor_, -1));
  if (closed != 0 && file.write_error_ == 0) file.write_error_ = errno;
  return closed;
}

ReplacingFile::~ReplacingFile() {
  discard();
}

void ReplacingFile::commit() {
  // fclose flushes what the stream still holds: a full disk shows here, if not before.
  std::fclose(std::exchange(stream_, nullptr));
  try {
    if (write_error_ != 0) fail_with(write_error_);
    put_in_place();
  } catch (const OutputError&) {
    discard();
    throw;
  }
  temporary_.clear();
}

void ReplacingFile::put_in_place() {
  const char* const from = temporary_.c_str();
  const char* const to = destination_.c_str();
  for (int attempt = 0; attempt < kPlacingAttempts; ++attempt) {
    const std::optional<FileIdentity> existing = check_replaceable(destination_);
    if (!existing) {
      if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return;
      if (errno == EEXIST) continue;  // something took the name since the check
      if (!rename_flags_unsupported(errno)) fail_with_errno();
      if (std::rename(from, to) != 0) fail_with_errno();
      return;
    }
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) != 0) {
      if (errno == ENOENT) continue;  // the file went since the check
      if (!rename_flags_unsupported(errno)) fail_with_errno();
      if (std::rename(from, to) != 0) fail_with_errno();
      return;
    }
    // The temporary's name now holds what was at the destination: the file checked, unless
    // something replaced it in between, which goes back where it was.
    struct stat swapped {};
    if (lstat(from, &swapped) == 0 &&
        FileIdentity{swapped.st_dev, swapped.st_ino, swapped.st_mode} == *existing) {
      unlink(from);
      return;
    }
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) != 0) {
      temporary_.clear();  // what the name holds now is not ours to remove
      fail_with_errno();
    }
  }
  throw OutputError("kept changing while it was written");
}

void ReplacingFile::discard() noexcept {
  if (stream_ != nullptr) std::fclose(std::exchange(stream_, nullptr));
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace screen::headless
