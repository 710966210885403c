#pragma once
// kikaku-record's command line: its options, and the mistakes refused before anything runs
// (status 2): an argument after --help or --version, an unknown argument, a missing or
// empty value, an option given twice, a bad --hold, and two outputs that would write the same
// file, which would leave one of them lost.

#include <filesystem>
#include <optional>
#include <string>

namespace record {

// The trace's path that means standard output.
inline const std::filesystem::path kStandardOutput = "-";

struct Arguments {
  bool help = false, version = false;  // print instead of running
  std::optional<std::string> keys;
  std::optional<std::filesystem::path> shots;
  std::optional<std::filesystem::path> gif;
  std::optional<double> hold;
  std::optional<std::filesystem::path> trace;  // kStandardOutput, or a file
  bool realtime = false;
  std::optional<std::string> language;  // --lang's, as given
};

// A bad command line; the message names the argument, its paths quoted.
struct UsageError {
  std::string message;
};

// Throws UsageError.
Arguments parse_arguments(int argc, char** argv);

}  // namespace record
