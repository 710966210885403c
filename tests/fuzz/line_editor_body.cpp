// A line editor fed arbitrary keys. The first byte is the capacity; the rest is split into
// keys as a keyboard gives them: a lead byte or a zero byte takes the byte after it into a
// two-byte key, any other byte is a key of its own. After every key the line must fit its
// capacity and hold whole printable characters, and the answer must be the line without
// its blank characters at either end.

#include <string>
#include <vector>

#include "fuzz_bodies.h"
#include "screen/cp932.h"
#include "screen/line_editor.h"

namespace kikaku_fuzz {
namespace {

namespace cp932 = screen::cp932;

struct Character {
  std::size_t begin, length;
};

bool printable_single(std::uint8_t b) {
  return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
}
std::uint8_t byte_at(std::string_view text, std::size_t pos) {
  return static_cast<std::uint8_t>(text[pos]);
}

// The line's characters; fails on a byte that begins none, or a pair cut off at the end.
std::vector<Character> characters(std::string_view line) {
  std::vector<Character> out;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::uint8_t b = byte_at(line, pos);
    if (cp932::is_lead(b)) {
      require(pos + 1 < line.size(), "the line ends in a lone lead byte");
      require(cp932::is_trail(byte_at(line, pos + 1)), "a lead byte without its trail byte");
      out.push_back({pos, 2});
    } else {
      require(printable_single(b), "an unprintable byte entered the line");
      out.push_back({pos, 1});
    }
    pos += out.back().length;
  }
  return out;
}

bool is_blank(std::string_view line, Character c) {
  const std::string_view text = line.substr(c.begin, c.length);
  return text == " " || text == "\x81\x40";
}

// The line without blank characters at either end.
std::string trimmed(std::string_view line, const std::vector<Character>& chars) {
  std::size_t first = 0, last = chars.size();
  while (first < last && is_blank(line, chars[first])) ++first;
  while (last > first && is_blank(line, chars[last - 1])) --last;
  if (first == last) return {};
  const std::size_t begin = chars[first].begin;
  return std::string(line.substr(begin, chars[last - 1].begin + chars[last - 1].length - begin));
}

std::size_t key_length(Input keys, std::size_t pos) {
  const std::uint8_t b = keys[pos];
  const bool pair = b == 0 || cp932::is_lead(b);
  return pair && pos + 1 < keys.size() ? 2 : 1;
}

}  // namespace

void line_editor_body(Input input) {
  if (input.empty()) return;
  const std::size_t capacity = input[0];
  screen::LineEditor editor(capacity);
  const Input keys = input.subspan(1);
  for (std::size_t pos = 0; pos < keys.size();) {
    const std::size_t length = key_length(keys, pos);
    const std::string_view key = as_text(keys.subspan(pos, length));
    pos += length;

    const bool was_done = editor.done();
    const std::string before(editor.text());
    const auto outcome = editor.feed(screen::Key(key));
    require((outcome == screen::LineEditor::Outcome::Done) == editor.done(),
            "the outcome and done() disagree");
    require(editor.done() == (was_done || key == "\r"), "only Enter ends the line");
    if (was_done) require(editor.text() == before, "the line changed after Enter");
    if (!was_done && key == "\x1b") require(editor.text().empty(), "Esc left text in the line");

    const std::string_view line = editor.text();
    require(line.size() <= capacity, "the line outgrew its capacity");
    require(editor.answer() == trimmed(line, characters(line)),
            "the answer is not the line without blanks at its ends");
  }
}

}  // namespace kikaku_fuzz
