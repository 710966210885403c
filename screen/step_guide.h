#pragma once
// What the runtime learns from the program about its reads: the name of the step each read
// is, and how autoplay answers a line read. The runtime itself knows no lesson.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"

namespace screen {

struct StepGuide {
  // The name of the step a read is, from the name of the step before it (empty at the
  // program's first read).
  std::function<std::string(std::string_view previous, ReadInfo::Kind kind,
                            std::string_view prompt)>
      name;
  // The answer autoplay types at a line read, without its Enter; nothing leaves the read to
  // the user.
  std::function<std::optional<std::string>(std::string_view prompt)> answer;
  // A step's words for a title, in UTF-8 ("A4 · 回転"); none leaves the step unnamed there.
  std::function<std::string(std::string_view step)> label = {};
  // The steps of the path on which every menu goes on, in order: the steps a run can start at.
  std::vector<std::string> steps;
  // Whether the program begins every read of the first of `steps`, when no key is pending,
  // as it began its first read (it starts again from its start there): the same screen, and
  // a state that differs at most in values it sets again before it reads them. A replay then
  // goes on from the program's first read as from such a read, so that Back takes the same
  // time however often the program started again.
  bool first_step_starts_afresh = false;

  bool has_step(std::string_view step) const;
  // "A3-turn, A3-slide, ..., final".
  std::string step_list() const;
};

}  // namespace screen
