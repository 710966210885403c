#pragma once
// A path as the recorder's messages show it: in double quotes, with `"`, `\` and control
// bytes escaped, so that any name, an empty one or one holding a line break too, stays
// visible and on the message's one line.

#include <filesystem>
#include <string>

namespace screen::headless {

std::string quoted_path(const std::filesystem::path& path);

}  // namespace screen::headless
