#include "lesson_words.h"

#include <algorithm>
#include <array>
#include <utility>

#include "demo/texts.h"
#include "screen/cp932.h"

namespace app {
namespace {

// The sheets as the lesson draws them, a pixel to a millimetre: each is half of the one
// before, and the last is the half of A6 that its lesson shows.
struct Sheet {
  const char* name;
  const char* width;
  const char* height;
};
constexpr std::array<Sheet, 5> kSheets{{{"A3", "420", "297"},
                                        {"A4", "297", "210"},
                                        {"A5", "210", "148.5"},
                                        {"A6", "148.5", "105"},
                                        {"A7", "105", "74.25"}}};

// A menu's prompt as the message line shows it: without its closing full-width blank, and
// followed by what has been typed.
bool shows_prompt(const std::string& message, const std::string& prompt) {
  return (message + screen::cp932::from_utf8("　")).starts_with(prompt);
}

std::string size(const Sheet& sheet) {
  return std::string(sheet.width) + " × " + sheet.height + " mm";
}

// The words for the lesson of `sheet`, at each of its messages. `next` is its half as a
// sheet: a half stands upright as next.height × next.width, and lies turned as next's size.
screen::web::Description halving(const Sheet& sheet, const Sheet* before, const Sheet& next) {
  const std::string upright = std::string(next.height) + " × " + next.width + " mm";
  const std::string ja_before = before ? std::string("、") + before->name + " の半分" : "";
  const std::string en_before = before ? std::string(", the half of ") + before->name : "";
  return {std::string(sheet.name) + " の用紙、" + size(sheet) + ja_before +
              " です。左半分の枠の写しが右へ滑り、二つの半分が点滅します。半分はどちらも " +
              upright + " です。",
          std::string("The ") + sheet.name + " sheet, " + size(sheet) + en_before +
              ". A copy of its left half's outline slides across it, then its two halves "
              "blink: each half is " +
              upright + "."};
}

screen::web::Description halves(const Sheet& sheet, const Sheet& next) {
  const std::string upright = std::string(next.height) + " × " + next.width + " mm";
  return {std::string(sheet.name) + " の用紙(" + size(sheet) + ")が二つの半分(どちらも " + upright +
              ")に分かれ、右半分に印が付いています。次に、右半分が下の辺の中央を中心に 4 "
              "分の 1 回転します。",
          std::string("The ") + sheet.name + " sheet (" + size(sheet) +
              ") shows its two halves, each " + upright +
              "; the right half is marked. Next, the right half turns a quarter turn about "
              "the middle of the bottom edge."};
}

screen::web::Description turned(const Sheet& next) {
  return {"右半分が 4 分の 1 回転し、長い辺を下にして横向き(" + size(next) +
              ")になりました。次に、用紙の左端まで移動します。",
          "The right half has turned a quarter turn: it now lies on its long side, " + size(next) +
              ". Next, it slides to the sheet's left edge."};
}

screen::web::Description slid(const Sheet& sheet) {
  return {std::string("回転した半分が左端まで移動し、") + sheet.name +
              " の用紙の左下の角に収まりました。次に、その角から用紙の対角線に沿って拡大します。",
          std::string("The turned half has slid to the left edge: it lies in the bottom left "
                      "corner of the ") +
              sheet.name +
              " sheet. Next, it is enlarged from that corner along the sheet's diagonal."};
}

screen::web::Description covered(const Sheet& sheet, const Sheet& next) {
  return {std::string("半分を最大 1.414 倍(2 の平方根)まで拡大すると、") + sheet.name +
              " の用紙をまた覆います。半分は同じ形の小さな用紙です。" + sheet.name + " の半分は " +
              next.name + "、" + size(next) + " です。",
          std::string("Enlarged up to 1.414 times (the square root of 2), the half covers the ") +
              sheet.name + " sheet again: a half is a smaller sheet of the same shape. Half of " +
              sheet.name + " is " + next.name + ", " + size(next) + "."};
}

}  // namespace

std::string english(std::string_view message_utf8) {
  const demo::Texts& t = demo::texts();
  const std::string message = screen::cp932::from_utf8(message_utf8);
  const std::array<std::pair<const std::string*, const char*>, 4> messages{{
      {&t.half_of_sheet, "Half of the sheet."},
      {&t.turning, "Turning — press any key."},
      {&t.sliding, "Sliding — press any key."},
      {&t.enlarging, "Enlarging — press any key."},
  }};
  for (const auto& [text, translation] : messages) {
    if (message == *text) return translation;
  }
  if (shows_prompt(message, t.continue_prompt)) return "Menu — 1: go on, 2: stop";
  if (shows_prompt(message, t.final_prompt)) return "Menu — 1: start again, 2: stop";
  return {};
}

screen::web::Description LessonWords::describe(std::string_view message_utf8) {
  const demo::Texts& t = demo::texts();
  const std::string message = screen::cp932::from_utf8(message_utf8);
  if (message == t.half_of_sheet) {
    lesson_ = restarting_ ? 1 : std::min(lesson_ + 1, 4);
    restarting_ = false;
  }
  const bool final_menu = shows_prompt(message, t.final_prompt);
  // The lesson's messages come after its first one; the menus after a lesson.
  if (lesson_ == 0) return {};
  const std::size_t at = static_cast<std::size_t>(lesson_ - 1);
  const Sheet& sheet = kSheets[at];
  const Sheet& next = kSheets[at + 1];
  screen::web::Description words;
  if (message == t.half_of_sheet) {
    words = halving(sheet, at > 0 ? &kSheets[at - 1] : nullptr, next);
  } else if (message == t.turning) {
    words = halves(sheet, next);
  } else if (message == t.sliding) {
    words = turned(next);
  } else if (message == t.enlarging) {
    words = slid(sheet);
  } else if (final_menu || shows_prompt(message, t.continue_prompt)) {
    words = covered(sheet, next);
  }
  if (final_menu) restarting_ = true;
  return words;
}

}  // namespace app
