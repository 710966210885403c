// The lesson in words: the English of its messages, and what the picture shows as each is
// told, following the lesson's course through its sheets and its restarts.

#include "app/lesson_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

const std::string kHalf = "用紙の半分です。";
const std::string kTurning = "回転します。(ANY KEY)";
const std::string kSliding = "移動します。(ANY KEY)";
const std::string kEnlarging = "拡大します。(ANY KEY)";
// The menus as the message line shows them: without their closing full-width blank.
const std::string kContinue = "メニュー　１：続行する　２：終了";
const std::string kFinal = "メニュー　１：最初から　２：終了";

TEST(LessonWordsEnglish, TranslatesEveryMessage) {
  EXPECT_EQ(english(kHalf), "Half of the sheet.");
  EXPECT_EQ(english(kTurning), "Turning — press any key.");
  EXPECT_EQ(english(kSliding), "Sliding — press any key.");
  EXPECT_EQ(english(kEnlarging), "Enlarging — press any key.");
  EXPECT_EQ(english(kContinue), "Menu — 1: go on, 2: stop");
  EXPECT_EQ(english(kFinal + "　2"), "Menu — 1: start again, 2: stop");
  EXPECT_EQ(english(""), "");
  EXPECT_EQ(english("something else"), "");
}

// What a plain run says at each read of a sheet's lesson (its halving, told as the lesson
// runs on from the read before, then its four reads), for the lesson of sheet `sheet`.
struct Told {
  std::string message;
  std::string at;
  std::string from;
};

std::vector<Told> lesson_of(char sheet, const std::string& from, const std::string& menu) {
  const std::string a = std::string("A") + sheet + "-";
  return {{kHalf, "", from},
          {kTurning, a + "turn", from},
          {kSliding, a + "slide", a + "turn"},
          {kEnlarging, a + "enlarge", a + "slide"},
          {menu, menu == kFinal ? "final" : a + "menu", a + "enlarge"}};
}

std::vector<std::string> english_of(const std::vector<Told>& told) {
  std::vector<std::string> out;
  for (const Told& t : told) out.push_back(describe(t.message, t.at, t.from).english);
  return out;
}

TEST(LessonWords, SaysTheSheetItsSizeAndWhatEachAnimationShowed) {
  const std::vector<std::string> said = english_of(lesson_of('3', "", kContinue));
  EXPECT_NE(said[0].find("The A3 sheet, 420 × 297 mm."), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("each half is 210 × 297 mm"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("two halves, each 210 × 297 mm"), std::string::npos) << said[1];
  EXPECT_NE(said[1].find("turns a quarter turn"), std::string::npos) << said[1];
  EXPECT_NE(said[2].find("has turned a quarter turn"), std::string::npos) << said[2];
  EXPECT_NE(said[2].find("297 × 210 mm"), std::string::npos) << said[2];
  EXPECT_NE(said[3].find("slid to the left edge"), std::string::npos) << said[3];
  EXPECT_NE(said[4].find("covers the A3 sheet again"), std::string::npos) << said[4];
  EXPECT_NE(said[4].find("Half of A3 is A4, 297 × 210 mm."), std::string::npos) << said[4];
}

TEST(LessonWords, SaysItInJapaneseToo) {
  EXPECT_EQ(describe(kHalf, "", "").japanese.rfind("A3 の用紙、420 × 297 mm", 0), 0U);
  const std::string covered = describe(kContinue, "A3-menu", "A3-enlarge").japanese;
  EXPECT_NE(covered.find("A3 の半分は A4、297 × 210 mm です。"), std::string::npos) << covered;
}

// The words at a step are the same however it was reached: by the lesson's own course, or
// with nothing known of the step before (a link, a reload, Back, a chapter).
TEST(LessonWords, TakesTheSheetFromTheStep) {
  const struct {
    std::string message;
    std::string at;
    std::string says;
  } cases[] = {
      {kTurning, "A4-turn", "The A4 sheet (297 × 210 mm) shows its two halves, each 148.5 × 210"},
      {kSliding, "A5-slide", "lies on its long side, 148.5 × 105 mm."},
      {kEnlarging, "A6-enlarge", "the bottom left corner of the A6 sheet"},
      {kContinue, "A5-menu", "Half of A5 is A6, 148.5 × 105 mm"},
      {kFinal, "final", "Half of A6 is A7, 105 × 74.25 mm"},
  };
  for (const auto& c : cases) {
    const std::string said = describe(c.message, c.at, "").english;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.at << ": " << said;
  }
}

TEST(LessonWords, FollowsTheCourseFromAMenuToTheNextSheetAndFromTheFinalMenuToA3) {
  const std::vector<std::string> a4 = english_of(lesson_of('4', "A3-menu", kContinue));
  EXPECT_NE(a4[0].find("The A4 sheet, 297 × 210 mm, the half of A3."), std::string::npos) << a4[0];
  const std::vector<std::string> a6 = english_of(lesson_of('6', "A5-menu", kFinal));
  EXPECT_NE(a6[0].find("The A6 sheet, 148.5 × 105 mm"), std::string::npos) << a6[0];
  EXPECT_NE(a6[4].find("Half of A6 is A7, 105 × 74.25 mm"), std::string::npos) << a6[4];
  EXPECT_NE(describe(kHalf, "", "final").english.find("The A3 sheet, 420 × 297 mm."),
            std::string::npos);
}

TEST(LessonWords, AFinalMenuAfterAStopSaysTheSheetItStoppedAt) {
  // "2" at the first continue menu: the final menu, with the A3 lesson on the screen.
  EXPECT_NE(describe(kFinal, "final", "A3-menu").english.find("Half of A3 is A4"),
            std::string::npos);
  EXPECT_NE(describe(kFinal + "　3", "final", "A6-enlarge").english.find("Half of A6 is A7"),
            std::string::npos);
}

// The lesson's halves are exact; the standard rounds A5, A6 and A7 down to whole millimetres.
TEST(LessonWords, SaysTheStandardsSizeBesideTheExactHalfWhereTheyDiffer) {
  const struct {
    std::string message;
    std::string at;
    std::string from;
    std::string english;
    std::string japanese;
  } cases[] = {
      {kHalf, "", "A4-menu",
       "The A5 sheet, 210 × 148.5 mm (the exact half; the standard's A5 is 148 × 210 mm, rounded "
       "down to whole millimetres), the half of A4.",
       "A5 の用紙、210 × 148.5 mm(ちょうどの半分です。規格の A5 は 1 mm 未満を切り捨てた 148 × "
       "210 mm です)、A4 の半分です。"},
      {kContinue, "A5-menu", "",
       "Half of A5 is A6, 148.5 × 105 mm (the exact half; the standard's A6 is 105 × 148 mm, "
       "rounded down to whole millimetres).",
       "A5 の半分は A6、148.5 × 105 mm です(ちょうどの半分です。規格の A6 は 1 mm "
       "未満を切り捨てた 105 × 148 mm です)。"},
      {kFinal, "final", "",
       "Half of A6 is A7, 105 × 74.25 mm (the exact half; the standard's A7 is 74 × 105 mm, "
       "rounded down to whole millimetres).",
       "規格の A7 は 1 mm 未満を切り捨てた 74 × 105 mm です"},
      {kContinue, "A3-menu", "", "Half of A3 is A4, 297 × 210 mm.", "A4、297 × 210 mm です。"},
  };
  for (const auto& c : cases) {
    const screen::web::Description said = describe(c.message, c.at, c.from);
    EXPECT_NE(said.english.find(c.english), std::string::npos) << said.english;
    EXPECT_NE(said.japanese.find(c.japanese), std::string::npos) << said.japanese;
  }
}

TEST(LessonWords, SaysNothingOfAClearedLine) {
  EXPECT_EQ(describe("", "", "A3-turn").english, "");
  EXPECT_EQ(describe("", "A3-turn", "").japanese, "");
  EXPECT_EQ(describe(kTurning, "", "").english, "");
}

}  // namespace
}  // namespace app
