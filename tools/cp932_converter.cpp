#include "cp932_converter.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tools {
namespace {

// Unicode text goes through iconv as UTF-32 in a fixed byte order, so that the generator gives
// the same tables on any host.
constexpr const char* kCodePage = "CP932";
constexpr const char* kUnicode = "UTF-32LE";

const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

iconv_t open_converter(const char* to, const char* from) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == kFailed) {
    throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to + " (" +
                             std::strerror(errno) + "): the C library lacks CP932");
  }
  return cd;
}

// Converts all of `in`; the output, or nothing when iconv rejects or leaves part of the input.
std::optional<std::string> convert(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  std::array<char, 8> input{};
  std::array<char, 16> output{};
  if (in.size() > input.size()) return std::nullopt;
  std::memcpy(input.data(), in.data(), in.size());
  char* in_ptr = input.data();
  char* out_ptr = output.data();
  std::size_t in_left = in.size();
  std::size_t out_left = output.size();
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0) {
    return std::nullopt;
  }
  return std::string(output.data(), output.size() - out_left);
}

}  // namespace

Cp932Converter::Cp932Converter()
    : decoder_(open_converter(kUnicode, kCodePage)),
      encoder_(open_converter(kCodePage, kUnicode)) {}

Cp932Converter::~Cp932Converter() {
  iconv_close(decoder_);
  iconv_close(encoder_);
}

std::optional<char32_t> Cp932Converter::decode(std::string_view bytes) {
  const std::optional<std::string> utf32 = convert(decoder_, bytes);
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  char32_t code_point = 0;
  for (std::size_t i = 4; i-- > 0;) {
    code_point = code_point << 8 | static_cast<std::uint8_t>((*utf32)[i]);
  }
  return code_point;
}

std::optional<std::string> Cp932Converter::encode(char32_t code_point) {
  std::string utf32(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) utf32[i] = static_cast<char>(code_point >> (8 * i) & 0xFF);
  std::optional<std::string> text = convert(encoder_, utf32);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace tools
