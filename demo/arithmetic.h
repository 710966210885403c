#pragma once
// The lesson's arithmetic. Every expression is evaluated in double precision and rounded to
// single precision where it is stored in a field or passed to the runtime, and counted loops
// follow one rule: the limit is evaluated once, the body always runs once, and the counter,
// a single-precision field, is rounded after every step.

#include <cmath>
#include <cstdint>

namespace demo {

// A field's value as an operand of a double-precision expression.
constexpr double wide(float value) {
  return static_cast<double>(value);
}
// A double-precision result as it is stored or passed on.
constexpr float single(double value) {
  return static_cast<float>(value);
}

// A colour index held in a field, as the runtime takes it: rounded to a whole number.
inline int colour_of(float field) {
  return static_cast<int>(std::lround(field));
}

// Conversion to a 32-bit whole number: the nearest, halves away from zero.
inline std::int32_t whole_number(float value) {
  return static_cast<std::int32_t>(std::lround(wide(value)));
}

// Runs `body` with `counter` = start, start + step, ... while the counter has not passed
// `limit` (counter <= limit for a positive step, >= for a negative one). The body runs at
// least once; on return the counter holds the first value past the limit.
template <typename Body>
void counted_loop(float& counter, float start, float limit, float step, Body&& body) {
  counter = start;
  for (;;) {
    body();
    counter = counter + step;
    if (step >= 0 ? counter > limit : counter < limit) return;
  }
}

}  // namespace demo
