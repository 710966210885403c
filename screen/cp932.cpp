#include "cp932.h"

#include <algorithm>
#include <vector>

#include "glyph_tables.h"

namespace screen::cp932 {
namespace {

namespace gt = glyph_tables;

std::optional<char32_t> entry(std::uint16_t code_point) {
  if (code_point == gt::kNone) return std::nullopt;
  return code_point;
}

constexpr bool is_continuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// The length of the sequence that `first` opens and the bits it contributes, or 0 for a
// byte that opens none (a continuation byte, or one of 0xF8-0xFF).
struct Opening {
  std::size_t length;
  char32_t bits;
};
constexpr Opening opening(std::uint8_t first) {
  if (first < 0x80) return {1, first};
  if ((first & 0xE0) == 0xC0) return {2, first & 0x1Fu};
  if ((first & 0xF0) == 0xE0) return {3, first & 0x0Fu};
  if ((first & 0xF8) == 0xF0) return {4, first & 0x07u};
  return {0, 0};
}

// The smallest code point that needs a sequence of `length` bytes: anything less is overlong.
constexpr char32_t shortest(std::size_t length) {
  constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  return kMinimum[length];
}

constexpr bool is_scalar_value(char32_t code_point) {
  return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// What an input method types, and the character of code page 932 that it stands for: JIS
// X 0208's table in Unicode maps these codes to the first, Microsoft's to the second.
struct LookAlike {
  char32_t typed;
  char32_t table;
};
constexpr LookAlike kLookAlikes[] = {
    {U'\u00A2', U'\uFFE0'},  // ¢ CENT SIGN
    {U'\u00A3', U'\uFFE1'},  // £ POUND SIGN
    {U'\u00AC', U'\uFFE2'},  // ¬ NOT SIGN
    {U'\u2016', U'\u2225'},  // ‖ DOUBLE VERTICAL LINE
    {U'\u2212', U'\uFF0D'},  // − MINUS SIGN
    {U'\u301C', U'\uFF5E'},  // 〜 WAVE DASH
};

// The encoding table: every code point the code page decodes to, sorted, with the code it
// encodes as (glyph_tables::encodes_as). Derived from the decoding tables at the first
// encode rather than stored.
struct Encoding {
  std::uint16_t code_point;
  std::uint16_t code;
};

std::vector<Encoding> derive_encodings() {
  std::vector<Encoding> all;
  all.reserve(gt::kSingleCodePoints.size() + gt::kDoubleCodePoints.size());
  for (std::size_t b = 0; b < gt::kSingleCodePoints.size(); ++b) {
    all.push_back({gt::kSingleCodePoints[b], static_cast<std::uint16_t>(b)});
  }
  for (std::size_t i = 0; i < gt::kDoubleCodePoints.size(); ++i) {
    all.push_back({gt::kDoubleCodePoints[i], gt::grid_code(i)});
  }
  std::erase_if(all, [](const Encoding& e) { return e.code_point == gt::kNone; });
  std::sort(all.begin(), all.end(), [](const Encoding& a, const Encoding& b) {
    return a.code_point != b.code_point ? a.code_point < b.code_point
                                        : gt::encodes_as(a.code, b.code);
  });
  const auto same_code_point = [](const Encoding& a, const Encoding& b) {
    return a.code_point == b.code_point;
  };
  all.erase(std::unique(all.begin(), all.end(), same_code_point), all.end());
  all.shrink_to_fit();
  return all;
}

const std::vector<Encoding>& encodings() {
  static const std::vector<Encoding> table = derive_encodings();
  return table;
}

// Drops what `encode_one` cannot encode, and malformed UTF-8.
template <typename Encode>
std::string convert(std::string_view utf8, Encode encode_one) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<Utf8Char> character = next_utf8(utf8, pos);
    if (!character) {
      ++pos;
      continue;
    }
    pos += character->length;
    if (const std::optional<std::string> code = encode_one(character->code_point)) out += *code;
  }
  return out;
}

}  // namespace

std::optional<char32_t> decode_single(std::uint8_t b) {
  return entry(gt::kSingleCodePoints[b]);
}

std::optional<char32_t> decode_double(std::uint8_t lead, std::uint8_t trail) {
  if (!is_lead(lead) || !is_trail(trail)) return std::nullopt;
  return entry(gt::kDoubleCodePoints[gt::grid_index(lead, trail)]);
}

std::optional<std::string> encode(char32_t code_point) {
  const std::vector<Encoding>& table = encodings();
  const auto found = std::lower_bound(
      table.begin(), table.end(), code_point,
      [](const Encoding& encoding, char32_t wanted) { return encoding.code_point < wanted; });
  if (found == table.end() || found->code_point != code_point) return std::nullopt;
  if (found->code <= 0xFF) return std::string(1, static_cast<char>(found->code));
  return std::string{static_cast<char>(found->code >> 8), static_cast<char>(found->code & 0xFF)};
}

std::string from_utf8(std::string_view utf8) {
  return convert(utf8, encode);
}

std::optional<std::string> encode_typed(char32_t code_point) {
  for (const LookAlike& look_alike : kLookAlikes) {
    if (look_alike.typed == code_point) return encode(look_alike.table);
  }
  return encode(code_point);
}

std::string typed_from_utf8(std::string_view utf8) {
  return convert(utf8, encode_typed);
}

std::optional<Utf8Char> next_utf8(std::string_view utf8, std::size_t pos) {
  if (pos >= utf8.size()) return std::nullopt;
  const Opening open = opening(static_cast<std::uint8_t>(utf8[pos]));
  if (open.length == 0 || open.length > utf8.size() - pos) return std::nullopt;
  char32_t code_point = open.bits;
  for (std::size_t i = 1; i < open.length; ++i) {
    const auto b = static_cast<std::uint8_t>(utf8[pos + i]);
    if (!is_continuation(b)) return std::nullopt;
    code_point = code_point << 6 | (b & 0x3Fu);
  }
  if (code_point < shortest(open.length) || !is_scalar_value(code_point)) return std::nullopt;
  return Utf8Char{code_point, open.length};
}

void append_utf8(std::string& out, char32_t code_point) {
  // A surrogate or a number past U+10FFFF has no UTF-8 form; it becomes U+FFFD, the
  // replacement character, so that the output is always valid UTF-8.
  if (!is_scalar_value(code_point)) code_point = 0xFFFD;
  const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | code_point >> 6);
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | code_point >> 12);
    byte(0x80 | (code_point >> 6 & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | code_point >> 18);
    byte(0x80 | (code_point >> 12 & 0x3F));
    byte(0x80 | (code_point >> 6 & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

}  // namespace screen::cp932
