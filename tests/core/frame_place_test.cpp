// The place of the frame held, as the window's title and the page name it: the step's words
// in the language shown, the frame and the count.

#include "screen/frame_place.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/catalogs.h"

namespace screen {
namespace {

TEST(FramePlace, NamesTheStepsWordsTheFrameAndTheCount) {
  struct Case {
    const char* language;
    FramePosition position;
    std::string place;
  };
  const Case cases[] = {
      {"ja",
       {.step = "A4-turn", .label = "A4 · 回転", .frame = 7, .frames = 18, .stepped = true},
       "A4 · 回転 · 7 / 18"},
      {"en",
       {.step = "A4-turn", .label = "A4 · 回転", .frame = 7, .frames = 18, .stepped = true},
       "A4 · turning · 7 / 18"},
      {"de",
       {.step = "A5-menu", .label = "A5 · メニュー", .frame = 2, .frames = 0, .stepped = true},
       "A5 · Menü · 2"},
      {"ko",
       {.step = "final", .label = "最後のメニュー", .frame = 1, .frames = 3, .stepped = true},
       "마지막 메뉴 · 1 / 3"},
      // Before the first read a frame step shows the frame alone; a plain pause shows nothing.
      {"en", {.step = {}, .label = {}, .frame = 3, .frames = 0, .stepped = true}, "3"},
      {"en", {.step = "A4-turn", .label = "A4 · 回転", .frame = 3, .frames = 18}, ""},
      {"en", {}, ""},
  };
  for (const Case& c : cases) {
    catalogs::use(c.language);
    EXPECT_EQ(frame_place(c.position), c.place) << c.language;
  }
  catalogs::use("ja");
}

}  // namespace
}  // namespace screen
