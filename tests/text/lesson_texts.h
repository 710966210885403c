#pragma once
// Texts the lesson shows, in UTF-8, with their lengths in code page 932 bytes: they mix
// double-byte kanji and kana, full-width digits and blanks, and plain ASCII.

#include <cstddef>
#include <string_view>

namespace text_test {

struct LessonText {
  std::string_view utf8;
  std::size_t cp932_bytes;
};

inline constexpr LessonText kLessonTexts[] = {
    {"用紙の半分です。", 16},
    {"回転します。(ANY KEY)", 21},
    {"メニュー　１：続行する　２：終了　", 34},
    {"規 格 の 紙", 11},
    {"By z.Vormo", 10},
    {"=============", 13},
};

}  // namespace text_test
