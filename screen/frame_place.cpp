#include "frame_place.h"

#include <string_view>

#include "catalogs.h"

namespace screen {
namespace {

constexpr std::string_view kBetween = " · ";

}  // namespace

// A word the catalogs lack ("A4") stays as it is.
std::string step_words(std::string_view label) {
  const std::string_view language = catalogs::language();
  std::string words;
  for (;;) {
    const std::size_t end = label.find(kBetween);
    words += catalogs::translate(language, label.substr(0, end));
    if (end == std::string_view::npos) return words;
    words += kBetween;
    label.remove_prefix(end + kBetween.size());
  }
}

std::string frame_place(const FramePosition& position) {
  // Only a frame step holds the lesson at a frame: a plain pause says no more than "paused".
  if (position.frame == 0 || !position.stepped) return {};
  std::string place = position.label.empty() ? std::string() : step_words(position.label);
  if (!place.empty()) place += kBetween;
  place += std::to_string(position.frame);
  if (position.frames > 0) place += " / " + std::to_string(position.frames);
  return place;
}

}  // namespace screen
