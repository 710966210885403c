#include "texts.h"

#include "screen/cp932.h"

namespace demo {

const Texts& texts() {
  // Converted once, on first use; the literals stay readable in the source.
  static const Texts kTexts = [] {
    using screen::cp932::from_utf8;
    return Texts{
        .half_of_sheet = from_utf8("用紙の半分です。"),
        .turning = from_utf8("回転します。(ANY KEY)"),
        .sliding = from_utf8("移動します。(ANY KEY)"),
        .enlarging = from_utf8("拡大します。(ANY KEY)"),
        .continue_prompt = from_utf8("メニュー　１：続行する　２：終了　"),
        .final_prompt = from_utf8("メニュー　１：最初から　２：終了　"),
        .title_rule = from_utf8("============="),
        .title = from_utf8("規 格 の 紙"),
        .credit = from_utf8("By z.Vormo"),
        .answer_continue = from_utf8("1"),
        .answer_quit = from_utf8("2"),
    };
  }();
  return kTexts;
}

}  // namespace demo
