#pragma once
// A file that appears whole or not at all, and only as a regular file. It is written through
// stream() under a temporary name in the destination's directory, and commit() renames it onto
// the destination; until then, destroying it removes the temporary. Readers of the destination
// never see a partial file, and a failed write leaves nothing behind.
//
// The destination must be missing or a regular file that may be written: a symbolic link, a
// FIFO, a device, a directory or a read-only file is refused and left as it is, both when the
// file is started and again when it is put in place (something may have taken the name in
// between). The rename itself never destroys what the check did not see: a missing
// destination is taken with RENAME_NOREPLACE, and an existing one is exchanged with the new
// file and removed only if it is the file that was checked (otherwise it is put back).

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace screen::headless {

// A file that cannot be written or is refused; the message says why ("is a symbolic link",
// or the system's reason), without the file's name.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which file a path held when it was checked.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  mode_t mode;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Nothing when `path` is missing; the regular file there when it may be replaced. Throws
// OutputError for anything else at `path`, which it leaves untouched.
std::optional<FileIdentity> check_replaceable(const std::filesystem::path& path);

class ReplacingFile {
 public:
  // Checks `destination` and creates the temporary beside it, with the permissions of the
  // file it replaces, or those a new file gets there. Throws OutputError.
  explicit ReplacingFile(std::filesystem::path destination);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::FILE* stream() const { return stream_; }
  // The system's reason for the first write to stream() that failed, or 0.
  int write_error() const { return write_error_; }

  // Closes the stream, checks the destination again and puts the file in its place. Throws
  // OutputError (the temporary is then removed).
  void commit();

 private:
  static ssize_t write_out(void* self, const char* data, std::size_t size);
  static int close_descriptor(void* self);
  void put_in_place();
  void discard() noexcept;

  std::filesystem::path destination_, temporary_;
  int descriptor_ = -1;
  int write_error_ = 0;
  std::FILE* stream_ = nullptr;  // buffers, and writes through write_out()
};

}  // namespace screen::headless
