// Code page 932 as the runtime keeps it: Microsoft's table, with the encoder's choice among
// duplicate codes, and the conversion of the lesson's UTF-8 literals.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lesson_texts.h"
#include "screen/cp932.h"

namespace {

using namespace std::string_view_literals;
namespace cp932 = screen::cp932;

std::uint8_t byte_at(std::string_view text, std::size_t i) {
  return static_cast<std::uint8_t>(text[i]);
}

// Decodes a code page 932 text back to UTF-8; nothing if any byte is not a defined code.
std::optional<std::string> to_utf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::optional<char32_t> code_point;
    if (cp932::is_lead(byte_at(text, i)) && i + 1 < text.size()) {
      code_point = cp932::decode_double(byte_at(text, i), byte_at(text, i + 1));
      ++i;
    } else {
      code_point = cp932::decode_single(byte_at(text, i));
    }
    if (!code_point) return std::nullopt;
    cp932::append_utf8(out, *code_point);
  }
  return out;
}

std::optional<char32_t> decode(std::string_view code) {
  if (code.size() == 1) return cp932::decode_single(byte_at(code, 0));
  return cp932::decode_double(byte_at(code, 0), byte_at(code, 1));
}

struct KnownCode {
  char32_t code_point;
  std::string_view code;
};

TEST(Cp932, KnownCodesBothWays) {
  constexpr KnownCode kKnown[] = {
      {U'A', "\x41"sv},          {U'\\', "\x5C"sv},  // Microsoft's table keeps the backslash...
      {U'~', "\x7E"sv},                              // ...and the tilde
      {U'ｱ', "\xB1"sv},                              // half-width katakana
      {U'\u3000', "\x81\x40"sv},  // ideographic space: the first double-byte code
      {U'÷', "\x81\x80"sv},       // the first trail byte after the gap at 0x7F
      {U'１', "\x82\x50"sv},     {U'あ', "\x82\xA0"sv},
      {U'漾', "\xE0\x40"sv},      // the first code of the second lead range
      {U'黑', "\xFC\x4B"sv},      // the last defined code
      {U'\uE000', "\xF0\x40"sv},  // the user-defined area
  };
  for (const KnownCode& known : kKnown) {
    SCOPED_TRACE(static_cast<unsigned>(known.code_point));
    EXPECT_EQ(decode(known.code), known.code_point);
    EXPECT_EQ(cp932::encode(known.code_point), known.code);
  }
}

TEST(Cp932, DuplicateCodesEncodeToTheConvertersChoice) {
  struct Duplicate {
    std::string_view code;
    std::string_view canonical;
  };
  constexpr Duplicate kDuplicates[] = {
      {"\x87\x90"sv, "\x81\xE0"sv},  // ≒: NEC row 13 and JIS
      {"\xED\x40"sv, "\xFA\x5C"sv},  // 纊: NEC's copy of an IBM kanji and IBM's own
      {"\xFA\x4A"sv, "\x87\x54"sv},  // Ⅰ: IBM and NEC
      {"\xFA\x54"sv, "\x81\xCA"sv},  // ￢: IBM and JIS
  };
  for (const Duplicate& duplicate : kDuplicates) {
    const std::optional<char32_t> code_point = decode(duplicate.code);
    ASSERT_TRUE(code_point.has_value());
    EXPECT_EQ(decode(duplicate.canonical), code_point);
    EXPECT_EQ(cp932::encode(*code_point), duplicate.canonical);
  }
}

TEST(Cp932, EveryDefinedCodeRoundTrips) {
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const auto l = static_cast<std::uint8_t>(lead);
      const auto t = static_cast<std::uint8_t>(trail);
      const std::optional<char32_t> code_point = cp932::decode_double(l, t);
      if (!code_point) continue;
      EXPECT_TRUE(cp932::is_lead(l) && cp932::is_trail(t)) << lead << " " << trail;
      const std::optional<std::string> code = cp932::encode(*code_point);
      ASSERT_TRUE(code.has_value()) << lead << " " << trail;
      EXPECT_EQ(decode(*code), code_point) << lead << " " << trail;
    }
  }
  for (int b = 0; b < 256; ++b) {
    const std::optional<char32_t> code_point = cp932::decode_single(static_cast<std::uint8_t>(b));
    if (code_point) {
      EXPECT_EQ(cp932::encode(*code_point), std::string(1, static_cast<char>(b)));
    }
  }
}

TEST(Cp932, UndefinedCodesDecodeToNothing) {
  for (const int b : {0x80, 0xA0, 0xFD, 0xFF}) {
    EXPECT_FALSE(cp932::decode_single(static_cast<std::uint8_t>(b)).has_value()) << b;
  }
  constexpr std::string_view kUndefined[] = {
      "\x81\x7F"sv,  // 0x7F is no trail byte
      "\x81\x3F"sv,  // below the trail bytes
      "\x81\xFD"sv,  // above them
      "\xA0\x40"sv,  // 0xA0 is no lead byte
      "\xFD\x40"sv,  //
      "\x85\x40"sv,  // a row the table leaves empty
      "\xFC\x4C"sv,  // just past the last code
  };
  for (const std::string_view code : kUndefined) {
    EXPECT_FALSE(decode(code).has_value()) << testing::PrintToString(std::string(code));
  }
}

TEST(Cp932, LessonTextsConvertAndComeBack) {
  for (const text_test::LessonText& text : text_test::kLessonTexts) {
    SCOPED_TRACE(std::string(text.utf8));
    const std::string converted = cp932::from_utf8(text.utf8);
    EXPECT_EQ(converted.size(), text.cp932_bytes);
    EXPECT_EQ(to_utf8(converted), text.utf8);
  }
}

TEST(Cp932, FromUtf8DropsWhatTheCodePageLacks) {
  // The yen sign and the overline have one-way mappings in the C library's converter (to 0x5C
  // and 0x7E); carrying them over would turn them into other characters.
  EXPECT_EQ(cp932::from_utf8("a¥b‾c😀dé"), "abcd");
  EXPECT_FALSE(cp932::encode(U'¥').has_value());
  EXPECT_FALSE(cp932::encode(U'😀').has_value());
}

TEST(Cp932, FromUtf8DropsMalformedBytesButNotWhatFollows) {
  struct Case {
    std::string_view utf8;
    std::string_view cp932;
  };
  constexpr Case kCases[] = {
      {"A\x80"
       "B"sv,
       "AB"sv},
      {"\xE3\x81"
       "A"sv,
       "A"sv},  // a truncated sequence does not swallow the A
      {"\xC0\xAF"
       "x"sv,
       "x"sv},  // overlong '/'
      {"\xED\xA0\x80"
       "x"sv,
       "x"sv},                               // surrogate
      {"\xE3\x81\x82\xFF"sv, "\x82\xA0"sv},  // あ, then a stray byte
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(cp932::from_utf8(c.utf8), c.cp932) << testing::PrintToString(std::string(c.utf8));
  }
}

TEST(Cp932, TypedLookAlikesAreTheCodePagesCharacters) {
  // Linux input methods type these where code page 932's table has another code point; the
  // screen still decodes each code as the table says.
  struct LookAlike {
    std::string_view typed;
    std::string_view code;
    char32_t decoded;
  };
  constexpr LookAlike kLookAlikes[] = {
      {"〜"sv, "\x81\x60"sv, U'\uFF5E'}, {"‖"sv, "\x81\x61"sv, U'\u2225'},
      {"−"sv, "\x81\x7C"sv, U'\uFF0D'},  {"¢"sv, "\x81\x91"sv, U'\uFFE0'},
      {"£"sv, "\x81\x92"sv, U'\uFFE1'},  {"¬"sv, "\x81\xCA"sv, U'\uFFE2'},
  };
  for (const LookAlike& look_alike : kLookAlikes) {
    SCOPED_TRACE(std::string(look_alike.typed));
    EXPECT_EQ(cp932::typed_from_utf8(look_alike.typed), look_alike.code);
    EXPECT_EQ(cp932::from_utf8(look_alike.typed), "");
    EXPECT_EQ(decode(look_alike.code), look_alike.decoded);
  }
  // The table's own characters, and what the code page lacks, are as from_utf8 has them.
  EXPECT_EQ(cp932::typed_from_utf8("a～¥😀あ\xFF"), "a\x81\x60\x82\xA0"sv);
}

}  // namespace
