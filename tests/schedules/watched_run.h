#pragma once
// One whole run of the lesson on a key script, through the recorder's frontend, watched for
// what must never happen:
//   - an end other than the program's own (status 0) or keys running out (status 3), or an
//     exception other than ProgramExit;
//   - more event services than (lessons started + 1) x kServicesPerRunBound, or more reads
//     than the keys of the script can answer: a run that loops is stopped there;
//   - text on the screen outside the places the lesson writes it (the title block, the
//     credit and the message line), at any read, frame point or end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kikaku_test {

struct WatchedRun {
  std::optional<int> status;  // the ProgramExit status, when the run ended through one
  std::string fault;          // what went wrong; empty when nothing did
  std::uint64_t services = 0;
  int lessons = 0;        // lessons started
  std::size_t reads = 0;  // inkey, input and input_line calls
};

// A whole run of the four sheets takes about 27 million event services.
inline constexpr std::uint64_t kServicesPerRunBound = 27'000'000;

WatchedRun run_watched(std::string_view script);

}  // namespace kikaku_test
