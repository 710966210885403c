#include "lesson_words.h"

#include <array>
#include <optional>
#include <utility>

#include "demo/texts.h"
#include "screen/cp932.h"

namespace app {
namespace {

// The sheets as the lesson draws them, a pixel to a millimetre: each is exactly half of the
// one before, and the last is the half of A6 that its lesson shows. `standard` is the size
// ISO 216 gives the sheet, each side rounded down to whole millimetres, where that differs.
struct Sheet {
  const char* name;
  const char* width;
  const char* height;
  const char* standard;
};
constexpr std::array<Sheet, 5> kSheets{{{"A3", "420", "297", nullptr},
                                        {"A4", "297", "210", nullptr},
                                        {"A5", "210", "148.5", "148 × 210"},
                                        {"A6", "148.5", "105", "105 × 148"},
                                        {"A7", "105", "74.25", "74 × 105"}}};
constexpr std::size_t kLastLesson = 3;  // A6's

// A menu's prompt as the message line shows it: without its closing full-width blank, and
// followed by what has been typed.
bool shows_prompt(const std::string& message, const std::string& prompt) {
  return (message + screen::cp932::from_utf8("　")).starts_with(prompt);
}

// The lesson a step belongs to ("A5-slide": A5's), if it belongs to one.
std::optional<std::size_t> lesson_of(std::string_view step) {
  if (step.size() < 4 || step[0] != 'A' || step[1] < '3' || step[1] > '6' || step[2] != '-') {
    return std::nullopt;
  }
  return static_cast<std::size_t>(step[1] - '3');
}

// The lesson whose halving shows `message` after step `from`: the next sheet's after its
// menu, A3's at a run's start and after the final menu.
std::size_t halving_lesson(std::string_view from) {
  const auto lesson = lesson_of(from);
  return lesson && from.ends_with("-menu") ? *lesson + 1 : 0;
}

// The lesson the final menu follows: the one it was asked after (a "2" at a continue menu
// stops early), or A6's, as on the path where every menu goes on.
std::size_t final_lesson(std::string_view from) {
  return lesson_of(from).value_or(kLastLesson);
}

std::string size(const Sheet& sheet) {
  return std::string(sheet.width) + " × " + sheet.height + " mm";
}

// The standard's size of a sheet where it differs from the exact half the lesson draws.
std::string standard_ja(const Sheet& sheet) {
  if (sheet.standard == nullptr) return {};
  return std::string("(ちょうどの半分です。規格の ") + sheet.name + " は 1 mm 未満を切り捨てた " +
         sheet.standard + " mm です)";
}

std::string standard_en(const Sheet& sheet) {
  if (sheet.standard == nullptr) return {};
  return std::string(" (the exact half; the standard's ") + sheet.name + " is " + sheet.standard +
         " mm, rounded down to whole millimetres)";
}

// The words for the lesson of `sheet`, at each of its messages. `next` is its half as a
// sheet: a half stands upright as next.height × next.width, and lies turned as next's size.
screen::web::Description halving(const Sheet& sheet, const Sheet* before, const Sheet& next) {
  const std::string upright = std::string(next.height) + " × " + next.width + " mm";
  const std::string ja_before =
      before ? std::string("、") + before->name + " の半分です。" : " です。";
  const std::string en_before = before ? std::string(", the half of ") + before->name : "";
  return {std::string(sheet.name) + " の用紙、" + size(sheet) + standard_ja(sheet) + ja_before +
              "左半分の枠の写しが右へ滑り、二つの半分が点滅します。半分はどちらも " + upright +
              " です。",
          std::string("The ") + sheet.name + " sheet, " + size(sheet) + standard_en(sheet) +
              en_before +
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
              next.name + "、" + size(next) + " です" + standard_ja(next) + "。",
          std::string("Enlarged up to 1.414 times (the square root of 2), the half covers the ") +
              sheet.name + " sheet again: a half is a smaller sheet of the same shape. Half of " +
              sheet.name + " is " + next.name + ", " + size(next) + standard_en(next) + "."};
}

// The words of lesson `lesson`'s message `message`.
screen::web::Description words_of(const std::string& message, std::size_t lesson) {
  const demo::Texts& t = demo::texts();
  const Sheet& sheet = kSheets[lesson];
  const Sheet& next = kSheets[lesson + 1];
  if (message == t.half_of_sheet)
    return halving(sheet, lesson > 0 ? &kSheets[lesson - 1] : nullptr, next);
  if (message == t.turning) return halves(sheet, next);
  if (message == t.sliding) return turned(next);
  if (message == t.enlarging) return slid(sheet);
  return covered(sheet, next);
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

screen::web::Description describe(std::string_view message_utf8, std::string_view at,
                                  std::string_view from) {
  const demo::Texts& t = demo::texts();
  const std::string message = screen::cp932::from_utf8(message_utf8);
  std::optional<std::size_t> lesson;
  if (message == t.half_of_sheet) {
    lesson = halving_lesson(from);
  } else if (shows_prompt(message, t.final_prompt)) {
    lesson = final_lesson(from);
  } else if (message == t.turning || message == t.sliding || message == t.enlarging ||
             shows_prompt(message, t.continue_prompt)) {
    lesson = lesson_of(at);
  }
  // A cleared line, or a message at no step of a sheet, shows nothing to tell.
  if (!lesson || *lesson > kLastLesson) return {};
  return words_of(message, *lesson);
}

}  // namespace app
