#include "shot_writer.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "png_writer.h"
#include "screen/program_exit.h"

namespace screen::headless {

namespace {

std::string shot_name(unsigned number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04u.png", number);
  return name;
}

}  // namespace

ShotWriter::ShotWriter(std::filesystem::path directory) : directory_(std::move(directory)) {
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error || !std::filesystem::is_directory(directory_)) {
    const std::string why = error ? error.message() : "not a directory";
    throw ProgramExit{1, "cannot create the shots directory " + directory_.string() + ": " + why};
  }
}

void ShotWriter::take(const Frame& frame) {
  const std::filesystem::path path = directory_ / shot_name(next_);
  try {
    write_png(path, frame);
  } catch (const PngError& error) {
    throw ProgramExit{1, "cannot write the shot " + path.string() + ": " + error.what()};
  }
  ++next_;
}

}  // namespace screen::headless
