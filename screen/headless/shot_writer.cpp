/*
 * Writes frames as numbered PNGs into one directory, after clearing it of files that bear such
 * names. The functions that make the names also decide which existing ones count as shots, so
 * writing and clearing agree. Both kinds of shot draw on one counter, and failures are turned into
 * ProgramExit with the quoted path.
 */
#include "shot_writer.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "png_writer.h"
#include "quoted_path.h"
#include "replacing_file.h"
#include "screen/program_exit.h"

namespace screen::headless {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".png";

constexpr std::string_view kFrame = "-frame-";

// Four digits are a minimum: 7 gives 0007.png and 12345 gives 12345.png.
std::string shot_name(unsigned number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04u.png", number);
  return name;
}

std::string frame_shot_name(unsigned number, std::size_t index) {
  char name[64];
  std::snprintf(name, sizeof name, "%04u-frame-%02zu.png", number, index);
  return name;
}

// The number `digits` spell, when they are digits and nothing else.
std::optional<std::size_t> number_in(std::string_view digits) {
  // from_chars takes no leading space or plus sign, and reports an empty text or an overflow as an
  // error.
  std::size_t number = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || stop != digits.data() + digits.size()) return std::nullopt;
  return number;
}

[[noreturn]] void fail_at(const fs::path& path, const std::string& why) {
  throw ProgramExit{1, "cannot write the shot " + quoted_path(path) + ": " + why};
}

}  // namespace

// Parses the numbers, then makes the name again from them and compares. That refuses other
// spellings: 1.png parses as 1, but shot 1 is 0001.png.
bool is_shot_name(std::string_view name) {
  if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return false;
  const std::string_view stem = name.substr(0, name.size() - kExtension.size());
  const std::size_t frame = stem.find(kFrame);
  // Without the frame part `frame` is npos, and substr() then gives the whole stem.
  const auto number = number_in(stem.substr(0, frame));
  // Checked before the cast, which would otherwise wrap a large number round to a different
  // shot's.
  if (!number || *number == 0 || *number > std::numeric_limits<unsigned>::max()) return false;
  const auto shot = static_cast<unsigned>(*number);
  if (frame == std::string_view::npos) return shot_name(shot) == name;
  const auto index = number_in(stem.substr(frame + kFrame.size()));
  return index && *index > 0 && frame_shot_name(shot, *index) == name;
}

ShotWriter::ShotWriter(fs::path directory) : directory_(std::move(directory)) {
  std::error_code error;
  fs::create_directories(directory_, error);
  if (error || !fs::is_directory(directory_)) {
    const std::string why = error ? error.message() : "not a directory";
    throw ProgramExit{1,
                      "cannot create the shots directory " + quoted_path(directory_) + ": " + why};
  }
  remove_earlier_shots();
}

// Goes in two passes: every name is checked before the first file is removed, so one refusal
// leaves all the earlier shots in place.
void ShotWriter::remove_earlier_shots() const {
  std::vector<fs::path> shots;
  std::error_code error;
  for (fs::directory_iterator entry(directory_, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!is_shot_name(entry->path().filename().string())) continue;
    try {
      // Empty when the file went after it was listed, which leaves nothing to remove.
      if (check_replaceable(entry->path())) shots.push_back(entry->path());
    } catch (const OutputError& refused) {
      fail_at(entry->path(), refused.what());
    }
  }
  if (error) {
    throw ProgramExit{
        1, "cannot read the shots directory " + quoted_path(directory_) + ": " + error.message()};
  }
  // unlink, never rmdir: a name that has become a directory since the check stays.
  for (const fs::path& shot : shots) {
    // A file that is already gone is as good as removed.
    if (unlink(shot.c_str()) != 0 && errno != ENOENT) fail_at(shot, std::strerror(errno));
  }
}

void ShotWriter::take(const Frame& frame) {
  write(shot_name(next_), frame);
}

void ShotWriter::take_frame(const Frame& frame, std::size_t index) {
  write(frame_shot_name(next_, index), frame);
}

void ShotWriter::write(const std::string& name, const Frame& frame) {
  const fs::path path = directory_ / name;
  try {
    write_png(path, frame);
  } catch (const PngError& error) {
    fail_at(path, error.what());
  }
  // Reached only once the file is in place. After 0002.png, frame 7 becomes 0003-frame-07.png and
  // the next plain shot 0004.png.
  ++next_;
}

}  // namespace screen::headless
