// Characters without a glyph: the runtime hands the frontends those on the screen, and the
// recorder names each once on its notices, however often the screen shows it again.

#include "screen/glyph_notice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "screen/headless/headless_frontend.h"
#include "screen/runtime.h"

namespace screen {
namespace {

TEST(GlyphNotice, NamesEachCharacterOnceWithItsCodePoint) {
  GlyphNotice notice;
  EXPECT_EQ(notice.take({}), "");
  const std::vector<char32_t> first{U'\u0E01', U'\u0627'};
  EXPECT_EQ(notice.take(first),
            "no glyph for \u201C\u0E01\u201D (U+0E01), \u201C\u0627\u201D (U+0627)");
  EXPECT_EQ(notice.take(first), "");
  const std::vector<char32_t> again{U'\u0627', U'\U0001F600'};
  EXPECT_EQ(notice.take(again), "no glyph for \u201C\U0001F600\u201D (U+1F600)");
}

// Past one frame point, so that what was written is presented.
void present(Runtime& rt) {
  rt.check_events(20000);
}

TEST(GlyphNotice, TheRecorderNamesACharacterWithoutAGlyphOnceAsTheScreenShowsIt) {
  std::ostringstream notices;
  headless::HeadlessFrontend::Options options;
  options.notices = &notices;
  headless::HeadlessFrontend frontend(std::move(options));
  Runtime rt(frontend);
  rt.print(std::string("\x82\xa0 ok", 5), 0);  // code page 932: every character has its glyph
  present(rt);
  EXPECT_EQ(notices.str(), "");
  rt.set_text_encoding(TextEncoding::Utf8);
  rt.print("\u0E01 Hälfte \u0E02\u0E01", 2);
  present(rt);
  rt.cls();
  rt.print("\u0E02", 2);
  present(rt);
  rt.print("\u0E04", 0);
  present(rt);
  EXPECT_EQ(notices.str(),
            "kikaku-record: no glyph for \u201C\u0E01\u201D (U+0E01), \u201C\u0E02\u201D (U+0E02)\n"
            "kikaku-record: no glyph for \u201C\u0E04\u201D (U+0E04)\n");
}

}  // namespace
}  // namespace screen
