#pragma once
// Code page 932 (Microsoft's Shift JIS table): the encoding of every text in the runtime.
// The tables behind these functions are generated at build time from the C library's
// converter, so the program needs no converter when it runs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screen::cp932 {

// Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
constexpr bool is_lead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// Trail bytes: 0x40-0x7E and 0x80-0xFC.
constexpr bool is_trail(std::uint8_t b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The code point of the one-byte code `b`, or nothing where the table defines none.
std::optional<char32_t> decode_single(std::uint8_t b);
// The code point of the double-byte code `lead`,`trail`, or nothing where none is defined.
std::optional<char32_t> decode_double(std::uint8_t lead, std::uint8_t trail);

// The code page 932 text of one code point (one or two bytes), or nothing where the code
// page has no character for it.
std::optional<std::string> encode(char32_t code_point);

// Converts UTF-8 to code page 932. Characters the code page lacks, and malformed UTF-8,
// are dropped.
std::string from_utf8(std::string_view utf8);

// The code page 932 text of a typed character: as encode(), but the look-alikes that Linux
// input methods and keyboard layouts type (U+301C WAVE DASH, U+2016, U+2212, U+00A2, U+00A3,
// U+00AC, after the Unicode tables of JIS X 0208) are taken as the code page's own
// characters for them (U+FF5E, U+2225, U+FF0D, U+FFE0, U+FFE1, U+FFE2). For input only: the
// screen decodes those codes as the table says.
std::optional<std::string> encode_typed(char32_t code_point);
// Converts typed UTF-8 to code page 932, as encode_typed() encodes each character; what it
// cannot encode, and malformed UTF-8, is dropped.
std::string typed_from_utf8(std::string_view utf8);

// Reads one UTF-8 character at `pos`: its code point and its length in bytes; nothing for a
// malformed sequence (whose first byte the caller then skips).
struct Utf8Char {
  char32_t code_point;
  std::size_t length;
};
std::optional<Utf8Char> next_utf8(std::string_view utf8, std::size_t pos);

// Appends the UTF-8 form of `code_point`.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace screen::cp932
