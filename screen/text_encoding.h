#pragma once
// How the program's own texts are encoded: code page 932 (the Japanese lesson), or UTF-8 (its
// translations). What is typed is always code page 932.

#include <cstdint>

namespace screen {

enum class TextEncoding : std::uint8_t { Cp932, Utf8 };

}  // namespace screen
