#pragma once
// The bodies of the fuzz targets: each runs one input and throws FuzzFailure when the code
// under test breaks one of its promises. The libFuzzer entry points call them on generated
// inputs; the regression test calls them on every file of the seed corpora, so that an
// input a fuzzer once found keeps being checked in every build.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kikaku_fuzz {

using Input = std::span<const std::uint8_t>;

// A broken promise, with what was broken.
class FuzzFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void require(bool holds, const char* what) {
  if (!holds) throw FuzzFailure(what);
}

inline std::string_view as_text(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// The key script parser on arbitrary bytes: it either throws KeyScriptError or gives items
// that a script written from them parses back to.
void key_script_body(Input input);
// A line editor whose capacity is the first byte, fed the rest as keys.
void line_editor_body(Input input);
// locate and print on the text layer, then the screen composed.
void print_body(Input input);
// window, then line with arbitrary numbers.
void rasterizer_body(Input input);

struct FuzzTarget {
  std::string_view name;  // also the folder of its seed corpus
  void (*body)(Input);
};
inline constexpr FuzzTarget kFuzzTargets[] = {
    {"key_script", key_script_body},
    {"line_editor", line_editor_body},
    {"print", print_body},
    {"rasterizer", rasterizer_body},
};

}  // namespace kikaku_fuzz
