#pragma once
// The C library's converter between code page 932 (iconv's "CP932", Microsoft's table) and
// Unicode, asked one character at a time. The generator enumerates code page 932 through it;
// the program itself never converts at run time.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace tools {

class Cp932Converter {
 public:
  // Throws std::runtime_error when the C library has no CP932 converter.
  Cp932Converter();
  ~Cp932Converter();
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  // The one code point that `bytes` decodes to, or nothing when the bytes are not exactly one
  // defined character.
  std::optional<char32_t> decode(std::string_view bytes);
  // The converter's own code page 932 text for `code_point` (its choice among duplicates),
  // or nothing when it has none.
  std::optional<std::string> encode(char32_t code_point);

 private:
  iconv_t decoder_;
  iconv_t encoder_;
};

}  // namespace tools
