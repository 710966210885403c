#include "texts.h"

#include <charconv>
#include <map>
#include <string>

#include "layout.h"
#include "screen/catalogs.h"
#include "screen/cp932.h"

namespace demo {
namespace {

// The column that a catalog's layout entry gives, or `fallback` where it gives none from
// `first` to `fallback`: a text never moves right of where the Japanese one begins.
int layout_column(std::string_view entry, int first, int fallback) {
  int value = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
  const bool whole = error == std::errc{} && end == entry.data() + entry.size();
  return whole && value >= first && value <= fallback ? value : fallback;
}

Texts make_texts(std::string_view language) {
  // Japanese is the source: its texts go to the screen in code page 932 as written here.
  // Every other language comes from its catalog, in UTF-8.
  const bool source = language == "ja";
  const auto translated = [&](std::string_view text) {
    const std::string_view out = screen::catalogs::translate(language, text);
    return source ? screen::cp932::from_utf8(out) : std::string(out);
  };
  const auto literal = [&](std::string_view text) {
    return source ? screen::cp932::from_utf8(text) : std::string(text);
  };
  return Texts{
      .half_of_sheet = translated("用紙の半分です。"),
      .turning = translated("回転します。(ANY KEY)"),
      .sliding = translated("移動します。(ANY KEY)"),
      .enlarging = translated("拡大します。(ANY KEY)"),
      .continue_prompt = translated("メニュー　１：続行する　２：終了　"),
      .final_prompt = translated("メニュー　１：最初から　２：終了　"),
      .title_rule = literal("============="),
      .title = translated("規 格 の 紙"),
      .credit = literal("By z.Vormo"),
      .answer_continue = literal("1"),
      .answer_quit = literal("2"),
      .message_column = layout_column(
          // TRANSLATORS: the text column where the messages and menus begin: 30, or down
          // to 18 for a language whose longest message or menu needs more than the 40 cells
          // from column 30. The line always ends at column 69.
          screen::catalogs::translate(language, "layout: message column"),
          layout::kFirstMessageColumn, layout::kMessageColumn),
      .title_column = layout_column(
          // TRANSLATORS: the text column where the title begins: 3, or 2 for a title of 13
          // cells, which then fills the rule above and below it.
          screen::catalogs::translate(language, "layout: title column"), 2, 3),
      .encoding = source ? screen::TextEncoding::Cp932 : screen::TextEncoding::Utf8,
  };
}

}  // namespace

const Texts& texts() {
  // Made once for each language, on first use; the literals stay readable in the source.
  static std::map<std::string, Texts, std::less<>> made;
  const std::string_view language = screen::catalogs::language();
  auto found = made.find(language);
  if (found == made.end()) found = made.emplace(language, make_texts(language)).first;
  return found->second;
}

}  // namespace demo
