#pragma once
// The lesson's texts in the language chosen: Japanese in code page 932, converted once from
// the readable literals of texts.cpp; every other language in UTF-8, from its catalog
// (screen/catalogs.h), with the columns its longest texts need.

#include <string>
#include <string_view>

#include "screen/text_layer.h"

namespace demo {

struct Texts {
  std::string half_of_sheet;    // "用紙の半分です。"
  std::string turning;          // "回転します。(ANY KEY)"
  std::string sliding;          // "移動します。(ANY KEY)"
  std::string enlarging;        // "拡大します。(ANY KEY)"
  std::string continue_prompt;  // the menu between sheets
  std::string final_prompt;     // the menu after the last sheet
  std::string title_rule;       // "============="
  std::string title;            // "規 格 の 紙"
  std::string credit;           // "By z.Vormo"
  std::string answer_continue;  // "1"
  std::string answer_quit;      // "2"
  int message_column = 30;      // where the messages and menus begin
  int title_column = 3;         // where the title begins, on the row between the rules
  screen::TextEncoding encoding = screen::TextEncoding::Cp932;
};

// The texts in the language the program shows (screen::catalogs::language()).
const Texts& texts();

}  // namespace demo
