// The libFuzzer entry point of one fuzz target; KIKAKU_FUZZ_BODY names its body. A broken
// promise, or any exception a body lets through, is reported and aborts, so that libFuzzer
// keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    kikaku_fuzz::KIKAKU_FUZZ_BODY(kikaku_fuzz::Input(data, size));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fuzz failure: %s\n", error.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "fuzz failure: an exception that is no std::exception\n");
    std::abort();
  }
  return 0;
}
