#pragma once
// An observer of the runtime's operations, for the recorder's --trace. The runtime calls it
// for every operation the program performs, with the arguments as passed (coordinates as
// the program's single-precision values, texts as their bytes with the encoding they are in:
// the program's own texts in its encoding, what was typed in code page 932).
//
// Order of calls: services() whenever event services were counted since the last call and
// another operation follows; op() for an operation without result; read_begin() and, once
// the read has its answer, read_end(). A run that ends during a read has no read_end().

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "text_encoding.h"

namespace screen {

// A text as the program passed it.
struct TraceText {
  std::string bytes;
  TextEncoding encoding = TextEncoding::Cp932;
};

// An argument: a number as passed, or a text.
using TraceArg = std::variant<float, int, TraceText>;

class Tracer {
 public:
  virtual ~Tracer() = default;
  virtual void services(std::uint64_t count) = 0;
  virtual void op(std::string_view name, std::span<const TraceArg> args) = 0;
  virtual void read_begin(std::string_view name, std::span<const TraceArg> args) = 0;
  // `result` is what was typed: code page 932.
  virtual void read_end(std::string_view result) = 0;
};

}  // namespace screen
