/*
 * Writes a trace as text, one call to a line: the name, then its arguments, with strings quoted,
 * escaped and turned into UTF-8. A read's line stays open after read_begin() until read_end() adds
 * the result. Whatever starts a new line calls finish() first, which ends a read left without a
 * result. line_ is the shared scratch text, set anew for each piece written.
 */
#include "trace_writer.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "screen/cp932.h"

namespace screen::headless {

namespace {

void append_escaped_byte(std::string& out, std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// A character: an escape for the quote, the backslash and control characters, else itself.
void append_character(std::string& out, char32_t code_point) {
  switch (code_point) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) {
    append_escaped_byte(out, static_cast<std::uint8_t>(code_point));
  } else {
    cp932::append_utf8(out, code_point);
  }
}

// A one-byte code: its character, or an escape for a byte the table leaves undefined.
void append_single(std::string& out, std::uint8_t byte) {
  const auto code_point = cp932::decode_single(byte);
  if (code_point) {
    append_character(out, *code_point);
  } else {
    append_escaped_byte(out, byte);
  }
}

// A pair is decoded as a whole, since its second byte may look like ASCII: 0x83 0x5c is one
// katakana, not a character and a backslash. When the pair does not decode, or the text ends after
// a lead byte, only the first byte is used up and the next is looked at afresh, so a quote there
// is still escaped.
void append_cp932(std::string& out, std::string_view cp932) {
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(cp932[i]);
    if (cp932::is_lead(byte) && i + 1 < cp932.size()) {
      const auto trail = static_cast<std::uint8_t>(cp932[i + 1]);
      const auto code_point =
          cp932::is_trail(trail) ? cp932::decode_double(byte, trail) : std::nullopt;
      if (code_point) {
        cp932::append_utf8(out, *code_point);
        ++i;
        continue;
      }
    }
    append_single(out, byte);
  }
}

void append_utf8_text(std::string& out, std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto character = cp932::next_utf8(utf8, pos);
    if (character) {
      append_character(out, character->code_point);
      pos += character->length;
    } else {
      // Only one byte is skipped, so that decoding can pick up again at the very next one.
      append_escaped_byte(out, static_cast<std::uint8_t>(utf8[pos]));
      ++pos;
    }
  }
}

// to_chars ignores the locale and gives a float the shortest digits that read back as the same
// value. It adds no terminating null, so the length comes from result.ptr.
void append_number(std::string& out, auto value) {
  std::array<char, 32> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

void append_arg(std::string& out, const TraceArg& arg) {
  if (const auto* text = std::get_if<TraceText>(&arg)) {
    out += trace_text(text->bytes, text->encoding);
  } else if (const auto* number = std::get_if<float>(&arg)) {
    append_number(out, *number);
  } else {
    append_number(out, std::get<int>(arg));
  }
}

}  // namespace

std::string trace_text(std::string_view text, TextEncoding encoding) {
  std::string out = "\"";
  if (encoding == TextEncoding::Utf8) {
    append_utf8_text(out, text);
  } else {
    append_cp932(out, text);
  }
  out += '"';
  return out;
}

void TraceWriter::services(std::uint64_t count) {
  // Ends an open read before line_ is reused.
  finish();
  line_ = "check_events ";
  append_number(line_, count);
  line_ += '\n';
  out_ << line_;
}

void TraceWriter::op(std::string_view name, std::span<const TraceArg> args) {
  write_call(name, args);
  out_ << '\n';
}

void TraceWriter::read_begin(std::string_view name, std::span<const TraceArg> args) {
  write_call(name, args);
  in_read_ = true;
}

void TraceWriter::read_end(std::string_view result) {
  line_ = " -> ";
  line_ += trace_text(result);
  line_ += '\n';
  out_ << line_;
  // The newline is already out, so a later finish() must not add another.
  in_read_ = false;
}

void TraceWriter::finish() {
  if (!in_read_) return;
  out_ << '\n';
  in_read_ = false;
}

// Leaves the line without its newline: op() adds it at once, while read_begin() leaves it to
// read_end() or finish().
void TraceWriter::write_call(std::string_view name, std::span<const TraceArg> args) {
  finish();
  line_ = name;
  for (const TraceArg& arg : args) {
    line_ += ' ';
    append_arg(line_, arg);
  }
  out_ << line_;
}

}  // namespace screen::headless
