// The embedded glyphs: one for every character the lesson shows, laid out with bit 15 as the
// leftmost pixel, and narrow glyphs of double-byte codes centred in their 16 pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lesson_texts.h"
#include "screen/cp932.h"
#include "screen/font.h"

namespace {

using namespace std::string_view_literals;
namespace cp932 = screen::cp932;
namespace font = screen::font;

constexpr int kRows = 16;

std::uint8_t byte_at(std::string_view text, std::size_t i) {
  return static_cast<std::uint8_t>(text[i]);
}

void expect_glyphs_for(std::string_view utf8) {
  const std::string text = cp932::from_utf8(utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool wide = cp932::is_lead(byte_at(text, i));
    const std::optional<font::Glyph> glyph =
        wide ? font::double_byte(byte_at(text, i), byte_at(text, i + 1))
             : font::single(byte_at(text, i));
    ASSERT_TRUE(glyph.has_value()) << "byte " << i << " of " << utf8;
    EXPECT_EQ(glyph->width, wide ? 16 : 8) << "byte " << i << " of " << utf8;
    if (wide) ++i;
  }
}

TEST(Font, EveryCharacterOfTheLessonHasAGlyph) {
  for (const text_test::LessonText& text : text_test::kLessonTexts) expect_glyphs_for(text.utf8);
  expect_glyphs_for("ｱｲｳ ─│Α○●□■");
}

TEST(Font, OneByteGlyphsUseTheHighEightBits) {
  for (int b = 0; b < 256; ++b) {
    const std::optional<font::Glyph> glyph = font::single(static_cast<std::uint8_t>(b));
    if (!glyph) continue;
    EXPECT_EQ(glyph->width, 8);
    for (int row = 0; row < kRows; ++row) EXPECT_EQ(glyph->rows[row] & 0xFF, 0) << b;
  }
  // 'A': the apex (00011000) in row 4 and the bar (01111110) in row 9.
  const std::optional<font::Glyph> a = font::single('A');
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->rows[4], 0x1800);
  EXPECT_EQ(a->rows[9], 0x7E00);
}

TEST(Font, WideGlyphsKeepAllSixteenColumns) {
  const std::optional<font::Glyph> a = font::double_byte(0x82, 0xA0);  // あ
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->width, 16);
  EXPECT_EQ(a->rows[4], 0x1F80);
  EXPECT_EQ(a->rows[9], 0x0A42);
}

TEST(Font, NarrowGlyphsOfDoubleByteCodesAreCentred) {
  struct Case {
    std::uint8_t lead, trail;
    int row;
    std::uint16_t bits;
  };
  constexpr Case kCases[] = {
      {0x83, 0x9F, 4, 0x0180},  // Α: the apex of an 8-pixel glyph, 4 pixels in
      {0x84, 0x9F, 7, 0x0FF0},  // ─: the full 8-pixel stroke across columns 4..11
      {0x81, 0x9B, 5, 0x01C0},  // ○
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lead * 256 + c.trail);
    const std::optional<font::Glyph> glyph = font::double_byte(c.lead, c.trail);
    ASSERT_TRUE(glyph.has_value());
    EXPECT_EQ(glyph->width, 16);
    EXPECT_EQ(glyph->rows[c.row], c.bits);
    for (int row = 0; row < kRows; ++row) EXPECT_EQ(glyph->rows[row] & ~0x0FF0, 0) << row;
  }
}

TEST(Font, NoGlyphWhereTheCodeIsUndefinedOrTheFontHasNone) {
  for (const int b : {0x80, 0xA0, 0xFD})
    EXPECT_FALSE(font::single(static_cast<std::uint8_t>(b)).has_value()) << b;
  // Control codes show as blank cells: the font's pictures of them are not taken.
  for (const int b : {0x00, 0x0A, 0x1B, 0x7F})
    EXPECT_FALSE(font::single(static_cast<std::uint8_t>(b)).has_value()) << b;
  EXPECT_FALSE(font::double_byte(0x81, 0x7F).has_value());  // no trail byte
  EXPECT_FALSE(font::double_byte(0xA0, 0x40).has_value());  // no lead byte
  EXPECT_FALSE(font::double_byte(0x85, 0x40).has_value());  // undefined
  // The user-defined area decodes, but the font draws nothing there.
  ASSERT_TRUE(cp932::decode_double(0xF0, 0x40).has_value());
  EXPECT_FALSE(font::double_byte(0xF0, 0x40).has_value());
}

}  // namespace
