// The key script parser on arbitrary bytes. A script that parses must give only items the
// recorder can type (one key outside a group, each plain key one UTF-8 character that is not
// white space), and writing those items out as a script must parse back to the same items:
// that catches keys lost, merged or misread. A script that does not parse must say so with
// KeyScriptError, naming a character of the script.

#include <array>
#include <charconv>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_bodies.h"
#include "screen/cp932.h"
#include "screen/headless/key_script.h"

namespace kikaku_fuzz {
namespace {

using screen::NamedKey;
using screen::RuntimeKey;
using screen::headless::ScriptItem;
using screen::headless::ScriptKey;

std::string_view name_of(NamedKey key) {
  static constexpr std::array<std::string_view, 26> kNames{
      "CR",   "Space", "BS",     "Tab",      "Esc",    "Left", "Right", "Up", "Down",
      "Home", "End",   "PageUp", "PageDown", "Insert", "Del",  "F1",    "F2", "F3",
      "F4",   "F5",    "F6",     "F7",       "F8",     "F9",   "F10",   "F12"};
  return kNames[static_cast<std::size_t>(key)];
}

std::string_view name_of(RuntimeKey key) {
  switch (key) {
    case RuntimeKey::ToggleFullscreen:
      return "F11";
    case RuntimeKey::TogglePause:
      return "Pause";
    case RuntimeKey::Slower:
      return "C-F11";
    case RuntimeKey::Faster:
      return "C-F12";
    case RuntimeKey::Back:
      return "C-Left";
    case RuntimeKey::Skip:
      return "C-Right";
    case RuntimeKey::FrameBack:
      return "S-Left";
    case RuntimeKey::FrameForward:
      return "S-Right";
  }
  return "?";
}

std::string written(const ScriptKey& key) {
  if (const auto* named = std::get_if<NamedKey>(&key))
    return "<" + std::string(name_of(*named)) + ">";
  if (const auto* runtime = std::get_if<RuntimeKey>(&key)) {
    return "<" + std::string(name_of(*runtime)) + ">";
  }
  const std::string& text = std::get<std::string>(key);
  if (text == "<") return "<lt>";
  if (text == "[") return "<lb>";
  if (text == "]") return "<rb>";
  return text;
}

// A script that types `items`, one blank between keys.
std::string written(const std::vector<ScriptItem>& items) {
  std::string script;
  for (const ScriptItem& item : items) {
    if (item.busy) script += '[';
    for (const ScriptKey& key : item.keys) script += written(key) + ' ';
    if (item.busy) script += ']';
    script += ' ';
  }
  return script;
}

bool is_ascii_blank(std::string_view text) {
  return text.size() == 1 &&
         std::string_view(" \t\n\r\v\f").find(text[0]) != std::string_view::npos;
}

void check_items(const std::vector<ScriptItem>& items) {
  for (const ScriptItem& item : items) {
    require(item.busy || item.keys.size() == 1, "a key outside a group is not one key");
    for (const ScriptKey& key : item.keys) {
      const auto* text = std::get_if<std::string>(&key);
      if (text == nullptr) continue;
      const auto character = screen::cp932::next_utf8(*text, 0);
      require(character && character->length == text->size(),
              "a plain key is not one UTF-8 character");
      require(!is_ascii_blank(*text), "white space became a key");
    }
  }
}

// The character number in "... at character N of the keys".
void check_message(std::string_view message, std::size_t script_size) {
  constexpr std::string_view kAt = " at character ";
  const std::size_t at = message.rfind(kAt);
  if (at == std::string_view::npos) {
    throw FuzzFailure("the error names no character: " + std::string(message));
  }
  std::size_t number = 0;
  const char* first = message.data() + at + kAt.size();
  std::from_chars(first, message.data() + message.size(), number);
  if (number < 1 || number > script_size) {
    throw FuzzFailure("the error names a character outside the script: " + std::string(message));
  }
}

}  // namespace

void key_script_body(Input input) {
  const std::string_view script = as_text(input);
  std::vector<ScriptItem> items;
  try {
    items = screen::headless::parse_key_script(script);
  } catch (const screen::headless::KeyScriptError& error) {
    check_message(error.what(), script.size());
    return;
  }
  check_items(items);
  const std::string again = written(items);
  std::vector<ScriptItem> reparsed;
  try {
    reparsed = screen::headless::parse_key_script(again);
  } catch (const screen::headless::KeyScriptError& error) {
    throw FuzzFailure("the written script does not parse: " + std::string(error.what()));
  }
  require(reparsed == items, "the written script parses to other keys");
}

}  // namespace kikaku_fuzz
