#include "line_editor.h"

#include "cp932.h"

namespace screen {
namespace {

constexpr std::string_view kFullWidthBlank = "\x81\x40";

bool printable_single(std::uint8_t b) {
  return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
}

// Full-width digits (0x824F to 0x8258) enter the line as the one-byte digits, so that a
// menu answered in full-width mode still matches.
std::string_view narrowed(std::string_view character) {
  static constexpr std::string_view kDigits = "0123456789";
  if (character.size() == 2 && static_cast<std::uint8_t>(character[0]) == 0x82) {
    const auto trail = static_cast<std::uint8_t>(character[1]);
    if (trail >= 0x4F && trail <= 0x58) return kDigits.substr(trail - 0x4Fu, 1);
  }
  return character;
}

bool is_blank_at(std::string_view text, std::size_t pos, std::size_t& length) {
  if (text.substr(pos, 1) == " ") return (length = 1), true;
  if (text.substr(pos, 2) == kFullWidthBlank) return (length = 2), true;
  return false;
}

}  // namespace

LineEditor::Outcome LineEditor::feed(const Key& key) {
  if (done_) return Outcome::Done;
  const std::string_view text = key.text();
  if (text.empty()) return Outcome::Editing;
  const auto first = static_cast<std::uint8_t>(text[0]);
  if (text == "\r") {
    done_ = true;
    return Outcome::Done;
  }
  if (text == "\b") {
    remove_last();
  } else if (text == "\x1b") {
    text_.clear();
  } else if (text.size() == 1 && printable_single(first)) {
    append(text);
  } else if (text.size() == 2 && cp932::is_lead(first) &&
             cp932::is_trail(static_cast<std::uint8_t>(text[1]))) {
    append(narrowed(text));
  }
  return Outcome::Editing;
}

void LineEditor::append(std::string_view character) {
  if (text_.size() + character.size() <= capacity_) text_ += character;
}

void LineEditor::remove_last() {
  // Walk the line from its start: a trail byte can look like a one-byte code, so only a
  // forward scan knows where the last character begins.
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < text_.size();) {
    last = pos;
    pos += cp932::is_lead(static_cast<std::uint8_t>(text_[pos])) ? 2U : 1U;
  }
  text_.resize(last);
}

std::string LineEditor::answer() const {
  // Split into characters, then drop blank characters from both ends.
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last non-blank character
  bool seen = false;
  for (std::size_t pos = 0; pos < text_.size();) {
    const std::size_t length = cp932::is_lead(static_cast<std::uint8_t>(text_[pos])) ? 2U : 1U;
    std::size_t blank_length = 0;
    if (!is_blank_at(text_, pos, blank_length) || blank_length != length) {
      if (!seen) begin = pos;
      seen = true;
      end = pos + length;
    }
    pos += length;
  }
  return seen ? text_.substr(begin, end - begin) : std::string();
}

}  // namespace screen
