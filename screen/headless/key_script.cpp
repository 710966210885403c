/*
 * Turns the text of a key script into script items in one pass over its UTF-8 characters. The
 * parser's loop skips blanks, opens and closes busy groups, and hands each other character, or the
 * key that the name table holds for `<name>`, to add(). The byte offset and the character number
 * advance together in next_character(), so that an error can say where it starts. The first fault
 * throws KeyScriptError, and no part of the script is returned.
 */
#include "key_script.h"

#include <array>
#include <optional>
#include <utility>

#include "screen/cp932.h"
#include "screen/key_mapping.h"

namespace screen::headless {

namespace {

// The longest key name an error message shows whole, in characters.
constexpr std::size_t kShownNameLength = 24;

// A key name as an error message shows it: control bytes (a NUL would end the message) and
// bytes that are not UTF-8 as \xNN, and a long name cut short.
std::string printable(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t characters = 0;
  // Each pass shows one character or escapes one byte, and either counts as one towards the limit.
  // ESC, 0x1B, comes out as \x1B. The limit is tested only when more of the name is left, so a
  // name of exactly 24 characters gets no dots.
  for (std::size_t pos = 0; pos < name.size(); ++characters) {
    if (characters == kShownNameLength) return out + "...";
    const auto c = cp932::next_utf8(name, pos);
    const auto b = static_cast<unsigned char>(name[pos]);
    if (!c || b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
      ++pos;
    } else {
      out += name.substr(pos, c->length);
      pos += c->length;
    }
  }
  return out;
}

// A runtime key as the keyboard gives it: the same combinations as in the window and on the
// page.
RuntimeKey runtime_combination(KeyboardKey key, Modifiers modifiers) {
  // std::get throws std::bad_variant_access when key_action() gives anything but a runtime key, so
  // a combination that stops being one breaks the building of the name table.
  return std::get<RuntimeKey>(key_action(key, modifiers, false));
}

struct KeyName {
  std::string_view name;  // lower case
  ScriptKey key;
};

const std::array<KeyName, 41>& key_names() {
  // The names must be in lower case, since key_named() lowers only the script's side. The size
  // must match the entries: a larger one would leave entries with empty names, and `<>` would find
  // one.
  static const std::array<KeyName, 41> names{{
      {"cr", NamedKey::Enter},
      {"space", NamedKey::Space},
      {"bs", NamedKey::Backspace},
      {"esc", NamedKey::Esc},
      {"tab", NamedKey::Tab},
      {"left", NamedKey::Left},
      {"right", NamedKey::Right},
      {"up", NamedKey::Up},
      {"down", NamedKey::Down},
      {"home", NamedKey::Home},
      {"end", NamedKey::End},
      {"pageup", NamedKey::PageUp},
      {"pagedown", NamedKey::PageDown},
      {"insert", NamedKey::Insert},
      {"del", NamedKey::Delete},
      {"f1", NamedKey::F1},
      {"f2", NamedKey::F2},
      {"f3", NamedKey::F3},
      {"f4", NamedKey::F4},
      {"f5", NamedKey::F5},
      {"f6", NamedKey::F6},
      {"f7", NamedKey::F7},
      {"f8", NamedKey::F8},
      {"f9", NamedKey::F9},
      {"f10", NamedKey::F10},
      {"f12", NamedKey::F12},
      {"f11", runtime_combination(KeyboardKey::F11, {})},
      {"a-cr", runtime_combination(KeyboardKey::Enter, {.alt = true})},
      {"pause", runtime_combination(KeyboardKey::Pause, {})},
      {"c-p", runtime_combination(KeyboardKey::P, {.ctrl = true})},
      {"c-f11", runtime_combination(KeyboardKey::F11, {.ctrl = true})},
      {"c-f12", runtime_combination(KeyboardKey::F12, {.ctrl = true})},
      {"c-down", runtime_combination(KeyboardKey::Down, {.ctrl = true})},
      {"c-up", runtime_combination(KeyboardKey::Up, {.ctrl = true})},
      {"c-left", runtime_combination(KeyboardKey::Left, {.ctrl = true})},
      {"c-right", runtime_combination(KeyboardKey::Right, {.ctrl = true})},
      {"s-left", runtime_combination(KeyboardKey::Left, {.shift = true})},
      {"s-right", runtime_combination(KeyboardKey::Right, {.shift = true})},
      {"lt", std::string("<")},
      {"lb", std::string("[")},
      {"rb", std::string("]")},
  }};
  return names;
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<ScriptKey> key_named(std::string_view name) {
  const std::string lower = lower_ascii(name);
  for (const KeyName& entry : key_names()) {
    if (entry.name == lower) return entry.key;
  }
  return std::nullopt;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the script one UTF-8 character at a time, counting characters for the messages.
class Parser {
 public:
  explicit Parser(std::string_view utf8) : text_(utf8) {}

  std::vector<ScriptItem> parse() {
    std::size_t group_start = 0;  // character number of the open `[`, or 0
    while (pos_ < text_.size()) {
      const std::size_t at = number_;
      const std::string character = next_character();
      // Only ASCII blanks are skipped: an ideographic space takes three bytes in UTF-8, fails the
      // size test and is typed as a key.
      if (character.size() == 1 && is_blank(character[0])) continue;
      if (character == "[") {
        if (group_start != 0) fail("[ inside a busy group", at);
        group_start = at;
        // `[]` leaves a busy item without keys, so a reader of busy items must not count on a
        // first key.
        items_.push_back({{}, true});
      } else if (character == "]") {
        if (group_start == 0) fail("] without [", at);
        group_start = 0;
      } else {
        add(character == "<" ? named_key(at) : ScriptKey(character), group_start != 0);
      }
    }
    if (group_start != 0) fail("unclosed [", group_start);
    return std::move(items_);
  }

 private:
  std::string next_character() {
    const auto c = cp932::next_utf8(text_, pos_);
    if (!c) fail("not UTF-8", number_);
    std::string character(text_.substr(pos_, c->length));
    pos_ += c->length;
    ++number_;
    return character;
  }

  // The key of `<name>`, whose `<` was character `at`.
  ScriptKey named_key(std::size_t at) {
    // The search can go by bytes, because `>` never occurs inside a multi-byte character. Once the
    // name is known, stepping over it with next_character(), rather than setting pos_, keeps
    // number_ right: in `<CR>a` the `a` is character 5.
    const std::size_t close = text_.find('>', pos_);
    if (close == std::string_view::npos) fail("unclosed <", at);
    const std::string_view name = text_.substr(pos_, close - pos_);
    const auto key = key_named(name);
    if (!key) fail("unknown key name <" + printable(name) + ">", at);
    while (pos_ <= close) next_character();
    return *key;
  }

  void add(ScriptKey key, bool in_group) {
    if (in_group) {
      // The open group is the last item, since parse() pushes it at `[` and adds no other item
      // before `]`.
      items_.back().keys.push_back(std::move(key));
    } else {
      items_.push_back({{std::move(key)}, false});
    }
  }

  [[noreturn]] static void fail(const std::string& what, std::size_t at) {
    throw KeyScriptError(what + " at character " + std::to_string(at) + " of the keys");
  }

  std::string_view text_;
  std::size_t pos_ = 0;     // byte offset of the next character
  std::size_t number_ = 1;  // number of the next character, from 1
  std::vector<ScriptItem> items_;
};

}  // namespace

std::vector<ScriptItem> parse_key_script(std::string_view utf8) {
  return Parser(utf8).parse();
}

}  // namespace screen::headless
