#include "steps.h"

#include <array>
#include <string>

#include "texts.h"

namespace demo {
namespace {

constexpr std::array<std::string_view, 3> kWaits{"turn", "slide", "enlarge"};
constexpr char kFirstSheet = '3', kLastSheet = '6';

std::string sheet_step(char sheet, std::string_view what) {
  return std::string("A") + sheet + "-" + std::string(what);
}

// The step of a read from the one before: the waits of a sheet follow one another, its menu
// follows them, and the next sheet follows its menu.
std::string next_step(std::string_view previous, screen::ReadInfo::Kind kind,
                      std::string_view prompt) {
  if (kind == screen::ReadInfo::Kind::Line && prompt == texts().final_prompt) return "final";
  const bool on_a_sheet = previous.size() > 3 && previous[0] == 'A';
  const char sheet = on_a_sheet ? previous[1] : kFirstSheet;
  const std::string_view what = on_a_sheet ? previous.substr(3) : std::string_view();
  if (kind == screen::ReadInfo::Kind::Line) return sheet_step(sheet, "menu");
  if (what == "menu" && sheet < kLastSheet)
    return sheet_step(static_cast<char>(sheet + 1), kWaits[0]);
  if (what == kWaits[0]) return sheet_step(sheet, kWaits[1]);
  if (what == kWaits[1]) return sheet_step(sheet, kWaits[2]);
  return sheet_step(kFirstSheet, kWaits[0]);
}

std::vector<std::string> default_path() {
  std::vector<std::string> steps;
  for (char sheet = kFirstSheet; sheet <= kLastSheet; ++sheet) {
    for (const std::string_view what : kWaits) steps.push_back(sheet_step(sheet, what));
    steps.push_back(sheet == kLastSheet ? "final" : sheet_step(sheet, "menu"));
  }
  return steps;
}

// A word of a step's label, in Japanese: the catalogs carry it (tools/make_pot.sh), and the
// title shows it in the language shown (screen/frame_place.h).
constexpr std::string_view step_word(std::string_view word) {
  return word;
}

// A step's words for a title: "A4 · 回転", "A4 · メニュー", "最後のメニュー" (UTF-8).
std::string step_label(std::string_view step) {
  if (step == "final") return std::string(step_word("最後のメニュー"));
  if (step.size() < 4 || step[0] != 'A') return std::string(step);
  const std::string_view what = step.substr(3);
  const std::string_view words = what == kWaits[0]   ? step_word("回転")
                                 : what == kWaits[1] ? step_word("移動")
                                 : what == kWaits[2] ? step_word("拡大")
                                                     : step_word("メニュー");
  return std::string(step.substr(0, 2)) + " · " + std::string(words);
}

}  // namespace

screen::StepGuide step_guide() {
  return {
      .name = next_step,
      .answer = [](std::string_view) -> std::optional<std::string> {
        return texts().answer_continue;
      },
      .label = step_label,
      .steps = default_path(),
      .first_step_starts_afresh = true,
  };
}

}  // namespace demo
