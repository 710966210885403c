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

// Tells `messages` in order and returns the English descriptions.
std::vector<std::string> described(LessonWords& words, const std::vector<std::string>& messages) {
  std::vector<std::string> out;
  for (const std::string& message : messages) out.push_back(words.describe(message).english);
  return out;
}

const std::vector<std::string> kLesson{kHalf, kTurning, kSliding, kEnlarging, kContinue};

TEST(LessonWords, SaysTheSheetItsSizeAndWhatEachAnimationShowed) {
  LessonWords words;
  const std::vector<std::string> said = described(words, kLesson);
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
  LessonWords words;
  EXPECT_EQ(words.describe(kHalf).japanese.rfind("A3 の用紙、420 × 297 mm", 0), 0U);
  for (const std::string& message : {kTurning, kSliding, kEnlarging}) words.describe(message);
  const std::string covered = words.describe(kContinue).japanese;
  EXPECT_NE(covered.find("A3 の半分は A4、297 × 210 mm"), std::string::npos) << covered;
}

TEST(LessonWords, FollowsTheSheetsToA6AndStartsAgainAfterTheFinalMenu) {
  LessonWords words;
  for (int lesson = 0; lesson < 3; ++lesson) described(words, kLesson);
  const std::vector<std::string> a6 =
      described(words, {kHalf, kTurning, kSliding, kEnlarging, kFinal});
  EXPECT_NE(a6[0].find("The A6 sheet, 148.5 × 105 mm, the half of A5."), std::string::npos)
      << a6[0];
  EXPECT_NE(a6[4].find("Half of A6 is A7, 105 × 74.25 mm."), std::string::npos) << a6[4];
  // The final menu asks again (its echo is never told), then starts again.
  EXPECT_EQ(words.describe(kFinal).english, a6[4]);
  EXPECT_NE(words.describe(kHalf).english.find("The A3 sheet, 420 × 297 mm."), std::string::npos);
}

TEST(LessonWords, StopsEarlyAtTheFinalMenuAndStartsAgain) {
  LessonWords words;
  described(words, kLesson);
  // "2" at the first continue menu: the final menu, with the A3 lesson on the screen.
  EXPECT_NE(words.describe(kFinal).english.find("Half of A3 is A4"), std::string::npos);
  EXPECT_NE(words.describe(kHalf).english.find("The A3 sheet"), std::string::npos);
  const std::string second =
      described(words, {kTurning, kSliding, kEnlarging, kContinue, kHalf})[4];
  EXPECT_NE(second.find("The A4 sheet, 297 × 210 mm, the half of A3."), std::string::npos)
      << second;
}

TEST(LessonWords, SaysNothingOfAClearedLineOrBeforeTheFirstLesson) {
  LessonWords words;
  EXPECT_EQ(words.describe(kTurning).english, "");
  EXPECT_EQ(words.describe("").english, "");
  words.describe(kHalf);
  EXPECT_EQ(words.describe("").japanese, "");
}

}  // namespace
}  // namespace app
