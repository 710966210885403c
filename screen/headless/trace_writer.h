#pragma once
// The recorder's --trace: one line for each operation of the program, written to a stream.
//
//     name arg arg ...               an operation
//     name arg ... -> "result"       a read and its answer
//     check_events N                 N event services of the program in a row
//
// Numbers take the shortest form that reads back to the same single-precision value; texts
// are shown as UTF-8 in double quotes, decoded from the encoding they are in (the program's
// texts in its own, what was typed in code page 932), with JSON's escapes for `"`, `\` and
// control characters, and `\u00XX` for a byte that is not part of a character. A read that never
// got its answer (the run ended during it) keeps its line without `->`; finish() ends that
// line once the run is over. Write errors stay in the stream's state for the caller.

#include <ostream>
#include <string>

#include "screen/tracer.h"

namespace screen::headless {

class TraceWriter final : public Tracer {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void services(std::uint64_t count) override;
  void op(std::string_view name, std::span<const TraceArg> args) override;
  void read_begin(std::string_view name, std::span<const TraceArg> args) override;
  void read_end(std::string_view result) override;
  // Ends the line of a read that has no answer, if there is one.
  void finish();

 private:
  void write_call(std::string_view name, std::span<const TraceArg> args);

  std::ostream& out_;
  bool in_read_ = false;  // a read's line waits for its answer
  std::string line_;      // the line being made, reused
};

// A text in `encoding` as the trace shows it, quotes included.
std::string trace_text(std::string_view text, TextEncoding encoding = TextEncoding::Cp932);

}  // namespace screen::headless
