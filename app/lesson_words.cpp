#include "lesson_words.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "demo/texts.h"
#include "screen/catalogs.h"
#include "screen/cp932.h"

namespace app {
namespace {

// Marks a source text of the catalogs (tools/make_pot.sh finds it by this name).
constexpr std::string_view translated(std::string_view source) {
  return source;
}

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

// A prompt without the blanks it ends with (spaces, or the full-width blank in either
// encoding): the message line shows none of them.
std::string_view without_blanks(std::string_view prompt) {
  for (;;) {
    if (prompt.ends_with(' ')) {
      prompt.remove_suffix(1);
    } else if (prompt.ends_with("\x81\x40") || prompt.ends_with("\u3000")) {
      prompt.remove_suffix(prompt.ends_with("\x81\x40") ? 2 : 3);
    } else {
      return prompt;
    }
  }
}

// A menu's prompt as the message line shows it: without its closing blanks, and followed by
// what has been typed.
bool shows_prompt(const std::string& message, const std::string& prompt) {
  return message.starts_with(without_blanks(prompt));
}

// A message of the message line (UTF-8) as the lesson's texts hold it: code page 932 for
// Japanese, UTF-8 for the catalogs' languages.
std::string as_written(std::string_view message_utf8) {
  return demo::texts().encoding == screen::TextEncoding::Cp932
             ? screen::cp932::from_utf8(message_utf8)
             : std::string(message_utf8);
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

std::string upright(const Sheet& half) {
  return std::string(half.height) + " × " + half.width + " mm";
}

// The language of a description's second text: the one the lesson shows, or English beside
// the Japanese lesson.
std::string_view second_language() {
  const std::string_view shown = screen::catalogs::language();
  return shown == "ja" ? "en" : shown;
}

// `words` (a Japanese source text with {name} fields) in Japanese and in the second
// language, each with its fields filled in. A field's value may be a text with fields of its
// own, filled in the same language.
using Fields = std::vector<std::pair<std::string_view, std::string>>;

std::string fill(std::string_view text, const Fields& fields) {
  std::string out(text);
  for (const auto& [name, value] : fields) {
    const std::string field = "{" + std::string(name) + "}";
    for (auto at = out.find(field); at != std::string::npos;
         at = out.find(field, at + value.size())) {
      out.replace(at, field.size(), value);
    }
  }
  return out;
}

struct Words {
  std::string japanese;
  std::string second;
};

Words words(std::string_view source, const Fields& fields) {
  return {fill(source, fields),
          fill(screen::catalogs::translate(second_language(), source), fields)};
}

// The standard's size of a sheet where it differs from the exact half the lesson draws.
Words standard(const Sheet& sheet) {
  if (sheet.standard == nullptr) return {};
  return words(
      translated(
          "(ちょうどの半分です。規格の {sheet} は 1 mm 未満を切り捨てた {standard} mm です)"),
      {{"sheet", sheet.name}, {"standard", sheet.standard}});
}

// `source` with the field {standard} filled in from `of`, the rest from `fields`.
screen::web::Description described(std::string_view source, const Sheet& of, Fields fields) {
  const Words note = standard(of);
  Fields japanese = fields;
  japanese.emplace_back("standard", note.japanese);
  fields.emplace_back("standard", note.second);
  return {fill(source, japanese),
          fill(screen::catalogs::translate(second_language(), source), fields)};
}

// The words for the lesson of `sheet`, at each of its messages. `next` is its half as a
// sheet: a half stands upright as next.height × next.width, and lies turned as next's size.
screen::web::Description halving(const Sheet& sheet, const Sheet* before, const Sheet& next) {
  const Fields fields{{"sheet", sheet.name},
                      {"size", size(sheet)},
                      {"before", before ? before->name : ""},
                      {"upright", upright(next)}};
  if (before == nullptr) {
    return described(
        translated("{sheet} の用紙、{size}{standard} です。左半分の枠の写しが右へ滑り、"
                   "二つの半分が点滅します。半分はどちらも {upright} です。"),
        sheet, fields);
  }
  return described(
      translated("{sheet} の用紙、{size}{standard}、{before} の半分です。左半分の枠の写し"
                 "が右へ滑り、二つの半分が点滅します。半分はどちらも {upright} です。"),
      sheet, fields);
}

screen::web::Description halves(const Sheet& sheet, const Sheet& next) {
  const Words w =
      words(translated("{sheet} の用紙({size})が二つの半分(どちらも {upright})に分かれ、右半分に印"
                       "が付いています。次に、右半分が下の辺の中央を中心に 4 分の 1 回転します。"),
            {{"sheet", sheet.name}, {"size", size(sheet)}, {"upright", upright(next)}});
  return {w.japanese, w.second};
}

screen::web::Description turned(const Sheet& next) {
  const Words w =
      words(translated("右半分が 4 分の 1 回転し、長い辺を下にして横向き({size})になりま"
                       "した。次に、用紙の左端まで移動します。"),
            {{"size", size(next)}});
  return {w.japanese, w.second};
}

screen::web::Description slid(const Sheet& sheet) {
  const Words w =
      words(translated("回転した半分が左端まで移動し、{sheet} の用紙の左下の角に収まりまし"
                       "た。次に、その角から用紙の対角線に沿って拡大します。"),
            {{"sheet", sheet.name}});
  return {w.japanese, w.second};
}

screen::web::Description covered(const Sheet& sheet, const Sheet& next) {
  return described(
      translated("半分を最大 1.414 倍(2 の平方根)まで拡大すると、{sheet} の用紙をまた覆"
                 "います。半分は同じ形の小さな用紙です。{sheet} の半分は {next}、{size} "
                 "です{standard}。"),
      next, {{"sheet", sheet.name}, {"next", next.name}, {"size", size(next)}});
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
  const std::string message = as_written(message_utf8);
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

std::string japanese(std::string_view message) {
  if (screen::catalogs::language() == "ja") return std::string(message);
  const std::array<std::string_view, 4> messages{{"用紙の半分です。", "回転します。(ANY KEY)",
                                                  "移動します。(ANY KEY)",
                                                  "拡大します。(ANY KEY)"}};
  for (const std::string_view source : messages) {
    if (message == screen::catalogs::translate(screen::catalogs::language(), source))
      return std::string(source);
  }
  for (const std::string_view source : {std::string_view("メニュー　１：続行する　２：終了　"),
                                        std::string_view("メニュー　１：最初から　２：終了　")}) {
    const std::string_view shown =
        without_blanks(screen::catalogs::translate(screen::catalogs::language(), source));
    if (!message.starts_with(shown)) continue;
    std::string_view typed = message.substr(shown.size());
    while (typed.starts_with(' ')) typed.remove_prefix(1);
    std::string out(without_blanks(source));
    return typed.empty() ? out : out + "\u3000" + std::string(typed);
  }
  return {};
}

screen::web::Description describe(std::string_view message_utf8, std::string_view at,
                                  std::string_view from) {
  const demo::Texts& t = demo::texts();
  const std::string message = as_written(message_utf8);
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
