#pragma once
// An output stream buffer over a C stream, so that a writer of std::ostream can write to a
// file that C code also writes or that was opened as a FILE* (a ReplacingFile's stream). It
// keeps no buffer of its own: the C stream buffers, and its errors show as the ostream's
// badbit and again when the C stream is closed.

#include <cstdio>
#include <streambuf>

namespace screen::headless {

class StdioStreambuf final : public std::streambuf {
 public:
  explicit StdioStreambuf(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(
        std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

}  // namespace screen::headless
