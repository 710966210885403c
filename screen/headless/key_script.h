#pragma once
// The --keys script of the recorder, parsed into the keys it types, in order.
//
// A plain character types itself, as text input would give it; `<name>` names a key,
// case-insensitively (`<CR>`, `<Space>`, `<BS>`, `<Esc>`, `<Tab>`, the arrows, `<Home>`,
// `<End>`, `<PageUp>`, `<PageDown>`, `<Insert>`, `<Del>`, `<F1>` to `<F12>`), or one of the
// runtime's own keys (`<Pause>`, `<C-P>`, `<C-F11>`, `<C-F12>`, `<C-Down>`, `<C-Up>`,
// `<F11>`, `<A-CR>`, and
// `<C-Left>` and `<C-Right>`: back and skip; `<S-Left>` and `<S-Right>`: a frame back and on);
// `<lt>`, `<lb>` and `<rb>` type a literal `<`, `[` and `]`. ASCII white space between keys
// is ignored. Keys inside `[` `]` form one busy group, typed while the program is busy
// rather than at a read.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/key.h"

namespace screen::headless {

// One key of the script: a typed character (its UTF-8 text), a named key, or a key of the
// runtime's own.
using ScriptKey = std::variant<std::string, NamedKey, RuntimeKey>;

// One step of the script: a single key typed at a read, or a busy group.
struct ScriptItem {
  std::vector<ScriptKey> keys;
  bool busy = false;
  bool operator==(const ScriptItem&) const = default;
};

// A script that cannot be read. The message names the fault and the character (counted
// from 1) where it starts.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ScriptItem> parse_key_script(std::string_view utf8);

}  // namespace screen::headless
