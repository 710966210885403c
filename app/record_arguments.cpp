#include "record_arguments.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "screen/headless/quoted_path.h"
#include "screen/headless/shot_writer.h"

namespace record {

namespace {

namespace fs = std::filesystem;
using screen::headless::quoted_path;

constexpr double kLongestHold = 3600;  // seconds

// The value after option `argv[i]`, moving `i` onto it; `slot` must not hold one yet.
template <class Value>
void take_value(int argc, char** argv, int& i, std::optional<Value>& slot) {
  const std::string option = argv[i];
  if (i + 1 >= argc) throw UsageError{option + " needs a value"};
  if (slot) throw UsageError{option + " is given twice"};
  slot = Value(argv[++i]);
}

// An empty path names nothing; "-" is standard output, which only the trace may take.
void require_path(const char* option, const std::optional<fs::path>& path, const char* what) {
  if (!path) return;
  if (path->empty()) throw UsageError{std::string(option) + " needs " + what + ", not \"\""};
  if (*path == kStandardOutput && std::string_view(option) != "--trace") {
    throw UsageError{std::string(option) +
                     " cannot write to standard output (\"./-\" is a path named -)"};
  }
}

double hold_of(const std::string& text) {
  double seconds = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc{} || stop != end || !(seconds >= 0 && seconds <= kLongestHold))
    throw UsageError{"--hold needs seconds from 0 to 3600, not \"" + text + "\""};
  return seconds;
}

// Where a path's file goes: its folder as the system reaches it (links and .. followed) and
// its own name as given, since a link there is refused rather than followed. Two outputs
// with the same place would write the same file, whatever their spelling.
fs::path place_of(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  while (!absolute.has_filename() && absolute.has_relative_path())
    absolute = absolute.parent_path();
  const fs::path name = absolute.filename();
  const bool own_name = !name.empty() && name != "." && name != "..";
  const fs::path folder = fs::weakly_canonical(own_name ? absolute.parent_path() : absolute, error);
  if (error) return absolute.lexically_normal();
  return own_name ? folder / name : folder;
}

// Whether `inner` is `outer` or lies inside it.
bool within(const fs::path& inner, const fs::path& outer) {
  const auto [stop, _] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return stop == outer.end();
}

struct Output {
  const char* option;
  fs::path path, place;
};

// " \"A\"", or " \"A\" and \"B\"" when the two are spelled differently.
std::string spellings(const Output& a, const Output& b) {
  std::string text = " " + quoted_path(a.path);
  if (b.path != a.path) text += " and " + quoted_path(b.path);
  return text;
}

// Refuses outputs that would write one file twice: the GIF and the trace at one place, or
// either of them at the shots' folder, around it or at one of its shots.
void refuse_shared_outputs(const Arguments& args) {
  std::vector<Output> files;
  if (args.gif) files.push_back({"--gif", *args.gif, place_of(*args.gif)});
  if (args.trace && *args.trace != kStandardOutput)
    files.push_back({"--trace", *args.trace, place_of(*args.trace)});
  if (files.size() == 2 && files[0].place == files[1].place)
    throw UsageError{"--gif and --trace name the same file" + spellings(files[0], files[1])};
  if (!args.shots) return;
  const Output shots{"--shots", *args.shots, place_of(*args.shots)};
  for (const Output& file : files) {
    if (file.place == shots.place) {
      throw UsageError{std::string(file.option) + " and --shots name the same place" +
                       spellings(file, shots)};
    }
    if (within(shots.place, file.place)) {
      throw UsageError{std::string(file.option) + " " + quoted_path(file.path) +
                       " is a folder of --shots " + quoted_path(shots.path)};
    }
    if (file.place.parent_path() == shots.place &&
        screen::headless::is_shot_name(file.place.filename().string())) {
      throw UsageError{std::string(file.option) + " " + quoted_path(file.path) +
                       " is one of the shots of --shots " + quoted_path(shots.path)};
    }
  }
}

}  // namespace

Arguments parse_arguments(int argc, char** argv) {
  Arguments args;
  std::optional<std::string> hold;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--keys") {
      take_value(argc, argv, i, args.keys);
    } else if (arg == "--shots") {
      take_value(argc, argv, i, args.shots);
    } else if (arg == "--gif") {
      take_value(argc, argv, i, args.gif);
    } else if (arg == "--hold") {
      take_value(argc, argv, i, hold);
    } else if (arg == "--trace") {
      take_value(argc, argv, i, args.trace);
    } else if (arg == "--realtime") {
      if (args.realtime) throw UsageError{"--realtime is given twice"};
      args.realtime = true;
    } else if (arg == "--lang") {
      take_value(argc, argv, i, args.language);
    } else if (arg == "--help" || arg == "--version") {
      // They end the command line: what follows would be ignored without a word.
      if (i != argc - 1) throw UsageError{std::string(arg) + " takes no argument after it"};
      (arg == "--help" ? args.help : args.version) = true;
      return args;
    } else {
      throw UsageError{"unknown argument " + quoted_path(fs::path(arg))};
    }
  }
  if (hold) args.hold = hold_of(*hold);
  if (args.hold && !args.gif) throw UsageError{"--hold needs --gif"};
  require_path("--shots", args.shots, "a directory");
  require_path("--gif", args.gif, "a file");
  require_path("--trace", args.trace, "a file or -");
  refuse_shared_outputs(args);
  return args;
}

}  // namespace record
