/*
 * Checks parse_key_script from both sides: the items that a well-formed script gives, and the
 * message of the KeyScriptError that a faulty one throws. Two tables of cases each feed one
 * parameterized test, and the PrintTo overloads make gtest show a case by its script. Expected
 * items are built with small helpers that fill in a ScriptItem's list of keys and the flag that
 * marks a bracketed group.
 */
#include "screen/headless/key_script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace screen::headless {
namespace {

// A key outside brackets is an item holding just that key, with the group flag off.
ScriptItem key(ScriptKey k) {
  return {{std::move(k)}, false};
}
ScriptItem text(const char* utf8) {
  return key(std::string(utf8));
}
// The list may be empty: "[]" is expected to give a group without keys, not to vanish.
ScriptItem group(std::vector<ScriptKey> keys) {
  return {std::move(keys), true};
}

struct ParseCase {
  const char* script;
  std::vector<ScriptItem> items;
};
// Test names stay on one line.
void PrintTo(const ParseCase& c, std::ostream* os) {
  // An empty script would otherwise print as nothing at all.
  if (*c.script == '\0') *os << "(none)";
  for (const char* p = c.script; *p != '\0'; ++p) {
    if (*p == '\n' || *p == '\t') {
      *os << (*p == '\n' ? "\\n" : "\\t");
    } else {
      *os << *p;
    }
  }
}

class KeyScriptParse : public testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParse, GivesTheKeysInOrder) {
  // Whole lists are compared, so a missing or extra item fails as much as a wrong one.
  EXPECT_EQ(parse_key_script(GetParam().script), GetParam().items) << GetParam().script;
}

// Names match in any letter case, and several may give the same key: <C-F11> and <C-Down> are both
// Slower. A > that closes no name stands for itself, so "<lt><LB><rb>>" gives four text keys: <,
// [, ] and >.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptParse,
    testing::Values(
        ParseCase{"", {}},
        ParseCase{"a b\tc\n<CR>", {text("a"), text("b"), text("c"), key(NamedKey::Enter)}},
        // Characters beyond ASCII are keys too; the full-width space is not white space.
        ParseCase{"２漢　", {text("２"), text("漢"), text("　")}},
        ParseCase{"<cr><Cr><SPACE>",
                  {key(NamedKey::Enter), key(NamedKey::Enter), key(NamedKey::Space)}},
        ParseCase{"<BS><Esc><Tab><Del><Insert>",
                  {key(NamedKey::Backspace), key(NamedKey::Esc), key(NamedKey::Tab),
                   key(NamedKey::Delete), key(NamedKey::Insert)}},
        ParseCase{"<Left><Right><Up><Down><Home><End><PageUp><PageDown>",
                  {key(NamedKey::Left), key(NamedKey::Right), key(NamedKey::Up),
                   key(NamedKey::Down), key(NamedKey::Home), key(NamedKey::End),
                   key(NamedKey::PageUp), key(NamedKey::PageDown)}},
        ParseCase{"<F1><f10><F12>", {key(NamedKey::F1), key(NamedKey::F10), key(NamedKey::F12)}},
        ParseCase{"<F11><A-CR><Pause><c-p><C-F11><C-F12>",
                  {key(RuntimeKey::ToggleFullscreen), key(RuntimeKey::ToggleFullscreen),
                   key(RuntimeKey::TogglePause), key(RuntimeKey::TogglePause),
                   key(RuntimeKey::Slower), key(RuntimeKey::Faster)}},
        ParseCase{"<C-Left><c-right>", {key(RuntimeKey::Back), key(RuntimeKey::Skip)}},
        ParseCase{"<C-Down><c-up>", {key(RuntimeKey::Slower), key(RuntimeKey::Faster)}},
        ParseCase{"<lt><LB><rb>>", {text("<"), text("["), text("]"), text(">")}},
        ParseCase{
            "a [x <CR> 漢] b",
            {text("a"), group({std::string("x"), NamedKey::Enter, std::string("漢")}), text("b")}},
        ParseCase{"[][<Pause>]", {group({}), group({RuntimeKey::TogglePause})}}));

// The message is the full text of the exception, position included.
struct ErrorCase {
  const char* script;
  const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.script;
}

class KeyScriptFault : public testing::TestWithParam<ErrorCase> {};

TEST_P(KeyScriptFault, NamesTheFaultAndWhereItIs) {
  // FAIL is reached only when the script parses without an error. An exception of another type is
  // not caught here and is left to gtest to report.
  try {
    parse_key_script(GetParam().script);
    FAIL() << "no error for " << GetParam().script;
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Positions start at 1 and name the character where the fault begins, not where parsing gave up:
// "a [b" reports its bracket at 3, and "[a[b]]" the inner bracket, also at 3. In "漢 <F13>" the <
// is character 3 although it is the fifth byte. The last case has 26 letters, so a to x are kept
// and "..." takes the place of yz.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptFault,
    testing::Values(
        ErrorCase{"<Foo>", "unknown key name <Foo> at character 1 of the keys"},
        // Positions count characters, not bytes.
        ErrorCase{"漢 <F13>", "unknown key name <F13> at character 3 of the keys"},
        ErrorCase{"<>", "unknown key name <> at character 1 of the keys"},
        ErrorCase{"a<CR", "unclosed < at character 2 of the keys"},
        ErrorCase{"a [b", "unclosed [ at character 3 of the keys"},
        ErrorCase{"a]", "] without [ at character 2 of the keys"},
        ErrorCase{"[a[b]]", "[ inside a busy group at character 3 of the keys"},
        ErrorCase{"ab\xff", "not UTF-8 at character 3 of the keys"},
        // A key name is shown as text: bytes that are not UTF-8 and control bytes
        // escaped, a long one cut after 24 characters.
        ErrorCase{"<F\xff\x01>", "unknown key name <F\\xFF\\x01> at character 1 of the keys"},
        ErrorCase{"<漢字\xe6\xbc>", "unknown key name <漢字\\xE6\\xBC> at character 1 of the keys"},
        ErrorCase{"<abcdefghijklmnopqrstuvwxyz>",
                  "unknown key name <abcdefghijklmnopqrstuvwx...> at character 1 of "
                  "the keys"}));

}  // namespace
}  // namespace screen::headless
