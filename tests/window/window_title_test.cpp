// The window's title shows the pause and a pace other than 1, in the language shown.

#include "screen/sdl/window_title.h"

#include <gtest/gtest.h>

#include "screen/catalogs.h"
#include "screen/frame_place.h"

namespace screen::sdl {
namespace {

TEST(WindowTitleTest, ShowsPauseAndPace) {
  EXPECT_EQ(window_title(false, 1.0), "規格の紙");
  EXPECT_EQ(window_title(true, 1.0), "規格の紙 — 一時停止");
  // The pace is written without trailing zeros: 8.0 gives 8×, while 0.25 keeps both decimals.
  EXPECT_EQ(window_title(false, 8.0), "規格の紙 — 8×");
  EXPECT_EQ(window_title(false, 0.25), "規格の紙 — 0.25×");
  EXPECT_EQ(window_title(true, 2.0), "規格の紙 — 一時停止 — 2×");
}

TEST(WindowTitleTest, SpeaksTheLanguageShown) {
  catalogs::use("de");
  EXPECT_EQ(window_title(true, 2.0), "DIN-Formate — Pause — 2×");
  // The language chosen outlasts the test, and the other titles expected here are Japanese.
  catalogs::use("ja");
}

TEST(WindowTitleTest, ShowsTheFrameHeldBeforeThePause) {
  const FramePosition turning{
      .step = "A4-turn", .label = "A4 · 回転", .frame = 7, .frames = 18, .stepped = true};
  // The place comes before the pause and uses the label, not the step's name; frame 7 is shown as
  // 7, and pace 1 adds nothing.
  EXPECT_EQ(window_title(true, 1.0, frame_place(turning)),
            "規格の紙 — A4 · 回転 · 7 / 18 — 一時停止");
}

}  // namespace
}  // namespace screen::sdl
