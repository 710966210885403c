/*
 * Builds the title from left to right, adding the place, the pause and the pace only where each
 * applies.
 */
#include "window_title.h"

#include <array>
#include <charconv>

#include "screen/catalogs.h"

namespace screen::sdl {
namespace {

constexpr const char* kSeparator = " — ";
constexpr const char* kTimes = "×";

std::string pace_text(double pace) {
  std::array<char, 32> digits{};
  // Without a format, to_chars gives the shortest text that reads back as the same double (2.0
  // becomes "2"), and no terminating null, hence the end pointer below.
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), pace);
  return std::string(digits.data(), result.ptr) + kTimes;
}

}  // namespace

std::string window_title(bool paused, double pace, const std::string& place) {
  const std::string_view language = catalogs::language();
  std::string title(catalogs::translate(language, "規格の紙"));
  if (!place.empty()) title += std::string(kSeparator) + place;
  if (paused)
    title += std::string(kSeparator) + std::string(catalogs::translate(language, "一時停止"));
  if (pace != 1.0) title += std::string(kSeparator) + pace_text(pace);
  return title;
}

}  // namespace screen::sdl
