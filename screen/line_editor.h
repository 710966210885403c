#pragma once
// The edited line of a line input, fed one key at a time. It holds code page 932 bytes and
// never more than its capacity (the cells left on the row for the echo).
//
// Printable one-byte codes and double-byte characters enter the line, full-width digits as
// one-byte digits; Backspace removes the last character, Esc clears the line, Enter ends it;
// every other key is ignored.

#include <cstddef>
#include <string>
#include <string_view>

#include "key.h"

namespace screen {

class LineEditor {
 public:
  explicit LineEditor(std::size_t capacity) : capacity_(capacity) {}

  enum class Outcome { Editing, Done };
  Outcome feed(const Key& key);

  // The line as echoed, without the Enter.
  std::string_view text() const { return text_; }
  // The answer: the line without leading or trailing blanks, one-byte or full-width.
  std::string answer() const;
  bool done() const { return done_; }

 private:
  void append(std::string_view character);
  void remove_last();

  std::size_t capacity_;
  std::string text_;
  bool done_ = false;
};

}  // namespace screen
