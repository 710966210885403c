#pragma once
// A file that appears whole or not at all. It is written through stream() under a temporary
// name in the destination's directory, and commit() renames it onto the destination; until
// then, destroying it removes the temporary. Readers of the destination never see a partial
// file, and a failed write leaves nothing behind.

#include <cstdio>
#include <filesystem>

namespace screen::headless {

class ReplacingFile {
 public:
  // Creates the temporary beside `destination`, with the permissions a new file gets there.
  // Throws std::system_error when it cannot.
  explicit ReplacingFile(std::filesystem::path destination);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  std::FILE* stream() const { return stream_; }

  // Closes the stream and renames the temporary onto the destination. Throws
  // std::system_error (the temporary is then removed).
  void commit();

 private:
  void discard() noexcept;

  std::filesystem::path destination_, temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace screen::headless
