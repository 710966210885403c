#include "key.h"

#include <algorithm>

namespace screen {

Key::Key(std::string_view text)
    : size_(static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 2))) {
  std::copy_n(text.begin(), size_, bytes_.begin());
}

Key key_for(NamedKey key) {
  using namespace std::string_view_literals;
  // Keys that give no character give a zero byte and the key's PC scan code.
  switch (key) {
    case NamedKey::Enter:
      return Key("\r"sv);
    case NamedKey::Space:
      return Key(" "sv);
    case NamedKey::Backspace:
      return Key("\b"sv);
    case NamedKey::Tab:
      return Key("\t"sv);
    case NamedKey::Esc:
      return Key("\x1b"sv);
    case NamedKey::Up:
      return Key("\0H"sv);
    case NamedKey::Left:
      return Key("\0K"sv);
    case NamedKey::Right:
      return Key("\0M"sv);
    case NamedKey::Down:
      return Key("\0P"sv);
    case NamedKey::Home:
      return Key("\0G"sv);
    case NamedKey::End:
      return Key("\0O"sv);
    case NamedKey::PageUp:
      return Key("\0I"sv);
    case NamedKey::PageDown:
      return Key("\0Q"sv);
    case NamedKey::Insert:
      return Key("\0R"sv);
    case NamedKey::Delete:
      return Key("\0S"sv);
    case NamedKey::F12:
      return Key("\0\x86"sv);
    default:
      break;
  }
  // F1 to F10 have the consecutive scan codes 0x3B to 0x44.
  const int function = static_cast<int>(key) - static_cast<int>(NamedKey::F1);
  const char code[2] = {'\0', static_cast<char>(0x3B + function)};
  return Key(std::string_view(code, 2));
}

}  // namespace screen
