/*
 * Looks steps up by exact name in the guide's ordered list and joins that list, comma-separated,
 * for display.
 */
#include "step_guide.h"

#include <algorithm>

namespace screen {

bool StepGuide::has_step(std::string_view step) const {
  return std::find(steps.begin(), steps.end(), step) != steps.end();
}

std::string StepGuide::step_list() const {
  std::string list;
  for (const std::string& step : steps) {
    if (!list.empty()) list += ", ";
    list += step;
  }
  return list;
}

}  // namespace screen
