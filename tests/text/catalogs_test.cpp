// The compiled catalogs: the languages they offer, a translation looked up, Japanese shown as
// the code writes it, and a glyph for every character they hold.

#include "screen/catalogs.h"

#include <gtest/gtest.h>

#include <string_view>

#include "screen/cp932.h"
#include "screen/language_tables.h"
#include "screen/unicode_font.h"

namespace screen {
namespace {

// The list is compared as one exact string, so adding, removing or reordering a catalog means
// changing it here too.
TEST(Catalogs, OfferJapaneseFirstAndTheTranslations) {
  EXPECT_EQ(catalogs::language_list(), "ja, de, en, es, fr, id, ko, pt_BR, ru, tr, vi, zh_CN");
  EXPECT_TRUE(catalogs::supported("pt_BR"));
  // A language matches only by its full name: "pt" does not stand for "pt_BR".
  EXPECT_FALSE(catalogs::supported("pt"));
  EXPECT_FALSE(catalogs::supported(""));
}

// The Japanese text itself is the lookup key, so an unknown language or an unknown text gives back
// the argument unchanged.
TEST(Catalogs, TranslateTheSourceOrGiveItBack) {
  EXPECT_EQ(catalogs::translate("de", "用紙の半分です。"), "Das ist die Hälfte des Blattes.");
  EXPECT_EQ(catalogs::translate("ja", "用紙の半分です。"), "用紙の半分です。");
  EXPECT_EQ(catalogs::translate("xx", "用紙の半分です。"), "用紙の半分です。");
  EXPECT_EQ(catalogs::translate("de", "no such text"), "no such text");
}

TEST(Catalogs, UseFallsBackToJapanese) {
  // Choosing Korean first shows that the later "ja" comes from the fallback and is not left over
  // from before.
  catalogs::use("ko");
  EXPECT_EQ(catalogs::language(), "ko");
  catalogs::use("xx");
  EXPECT_EQ(catalogs::language(), "ja");
}

TEST(Catalogs, EveryCharacterOfEveryCatalogHasItsGlyph) {
  namespace lt = language_tables;
  for (std::size_t c = 0; c < lt::kCatalogCount; ++c) {
    for (std::size_t m = 0; m < lt::kCatalogs[c].count; ++m) {
      const std::string_view text = lt::kCatalogs[c].messages[m].translation;
      // The step is the character's length in bytes, so "ä" moves pos by 2 and "纸" by 3.
      for (std::size_t pos = 0; pos < text.size();) {
        const auto character = cp932::next_utf8(text, pos);
        // This must stop the test: a malformed sequence has no code point to check and no length
        // to step by.
        ASSERT_TRUE(character) << lt::kCatalogs[c].language << ": " << text;
        // A missing glyph does not end the loop, so one run reports them all.
        EXPECT_FALSE(unicode_font::glyph(character->code_point).replaced)
            << lt::kCatalogs[c].language << ": U+" << std::hex
            << static_cast<unsigned>(character->code_point) << " in " << text;
        pos += character->length;
      }
    }
  }
}

TEST(UnicodeFont, WideCharactersTakeTwoCellsAndOthersOne) {
  struct Case {
    char32_t code_point;
    int cells;
  };
  for (const Case& c : {Case{U'A', 1}, Case{U'ä', 1}, Case{U'Ж', 1}, Case{U'ệ', 1}, Case{U'종', 2},
                        Case{U'纸', 2}, Case{U'：', 2}}) {
    EXPECT_EQ(unicode_font::cells(c.code_point), c.cells) << static_cast<unsigned>(c.code_point);
    // Cells are 8 pixels wide, so '종' with 2 cells needs a 16-pixel glyph.
    EXPECT_EQ(unicode_font::glyph(c.code_point).glyph.width, 8 * c.cells);
  }
}

TEST(UnicodeFont, ACharacterWithoutAGlyphShowsTheReplacementInOneCell) {
  const auto found = unicode_font::glyph(U'\u0E01');  // Thai, which the lesson does not show
  EXPECT_TRUE(found.replaced);
  EXPECT_EQ(found.glyph.width, 8);
  EXPECT_EQ(unicode_font::cells(U'\u0E01'), 1);
}

}  // namespace
}  // namespace screen
