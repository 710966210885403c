/*
 * Pins the text of the trace: a line holds an operation's name and its arguments parted by blanks,
 * and a read adds an arrow and the quoted answer. The writer tests send calls to a string stream
 * and compare the output, while the parametrised ones pass bytes straight to trace_text. Input
 * text counts as code page 932 unless TextEncoding::Utf8 is given; the trace itself is UTF-8.
 */
#include "screen/headless/trace_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "screen/cp932.h"

namespace screen::headless {
namespace {

using Args = std::vector<TraceArg>;

TEST(TraceWriter, WritesOneLinePerOperation) {
  std::ostringstream out;
  TraceWriter trace(out);
  trace.op("window", Args{0.0f, 0.0f, 639.0f, 399.0f});
  trace.op("cls", Args{});
  trace.op("locate", Args{30, 2});
  trace.op("print", Args{TraceText{cp932::from_utf8("用紙の半分です。")}, 2});
  // Floats and integers mix in one call: a whole float prints without a fraction (98), others with
  // the digits they need (1.4139997).
  trace.op("line", Args{98.0f, 248.5f, 1.4139997f, -0.1f, 0, 5, 1, 0, -1});
  trace.services(100001);
  // A read is written in two halves: read_begin gives the name and arguments, read_end the arrow
  // and answer on the same line. An empty answer still shows as a pair of quotes.
  trace.read_begin("inkey", Args{});
  trace.read_end("");
  trace.read_begin("input", Args{1});
  trace.read_end("a");
  trace.read_begin("input_line",
                   Args{TraceText{cp932::from_utf8("メニュー　１：続行する　２：終了　")}});
  trace.read_end("2");
  trace.op("end", Args{});
  trace.finish();
  EXPECT_EQ(out.str(),
            "window 0 0 639 399\n"
            "cls\n"
            "locate 30 2\n"
            "print \"用紙の半分です。\" 2\n"
            "line 98 248.5 1.4139997 -0.1 0 5 1 0 -1\n"
            "check_events 100001\n"
            "inkey -> \"\"\n"
            "input 1 -> \"a\"\n"
            "input_line \"メニュー　１：続行する　２：終了　\" -> \"2\"\n"
            "end\n");
}

TEST(TraceWriter, AReadWithoutAnAnswerKeepsItsLineWithoutTheArrow) {
  std::ostringstream out;
  TraceWriter trace(out);
  trace.read_begin("input", Args{1});
  trace.finish();
  // The first call ends the open line; a second must add nothing.
  trace.finish();
  EXPECT_EQ(out.str(), "input 1\n");
}

TEST(TraceWriter, NumbersReadBackToTheSameSinglePrecisionValue) {
  for (const float value : {0.1f, 1.0f / 3.0f, 148.5f, 1.0e-7f, 3.4028235e38f, -377.25f}) {
    std::ostringstream out;
    TraceWriter trace(out);
    trace.op("n", Args{value});
    const std::string line = out.str();
    // Skips the "n " before the number; stof stops at the line's end.
    EXPECT_EQ(std::stof(line.substr(2)), value) << line;
  }
}

struct TextCase {
  // The input bytes, which are UTF-8 in the TraceUtf8Text cases.
  std::string cp932;
  const char* shown;
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.shown;
}

class TraceCp932Text : public testing::TestWithParam<TextCase> {};

TEST_P(TraceCp932Text, ShowsCodePage932AsEscapedUtf8) {
  EXPECT_EQ(trace_text(GetParam().cp932), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TraceCp932Text,
    testing::Values(TextCase{"", R"("")"}, TextCase{"a\"b\\c", R"("a\"b\\c")"},
                    TextCase{"\r\b\t\x1b", R"("\r\b\t\u001b")"},
                    TextCase{std::string("\0H", 2), R"("\u0000H")"},
                    TextCase{std::string("\x01\n\x1f\x7f", 4), R"("\u0001\u000a\u001f\u007f")"},
                    TextCase{"\xb1\xdf", "\"ｱﾟ\""},            // half-width katakana
                    TextCase{"\x81\x40\x82\xa0", "\"　あ\""},  // double-byte characters
                    TextCase{"\x82", R"("\u0082")"},           // a lead byte with no trail
                    TextCase{"\x82 ",
                             R"("\u0082 ")"},  // a lead byte before a byte that is no trail
                    TextCase{"\x85\x40", R"("\u0085@")"},  // a pair the table leaves undefined
                    TextCase{"\x80\xa0\xfd\xff", R"("\u0080\u00a0\u00fd\u00ff")"}));

class TraceUtf8Text : public testing::TestWithParam<TextCase> {};

TEST_P(TraceUtf8Text, ShowsUtf8AsItIsWithTheSameEscapes) {
  EXPECT_EQ(trace_text(GetParam().cp932, TextEncoding::Utf8), GetParam().shown);
}

// C2 85 is valid and decodes to one control character, hence a single escape; the unfinished E3 81
// gives two, and the y after it is kept.
INSTANTIATE_TEST_SUITE_P(Texts, TraceUtf8Text,
                         testing::Values(TextCase{"Hälfte «Ж» 종이 纸", "\"Hälfte «Ж» 종이 纸\""},
                                         TextCase{"a\"b\\c\r\x1b", R"("a\"b\\c\r\u001b")"},
                                         TextCase{"\xc2\x85",
                                                  R"("\u0085")"},  // a control character of Latin-1
                                         TextCase{"\xc3", R"("\u00c3")"},  // a character cut short
                                         TextCase{"x\xff\xe3\x81y", R"("x\u00ff\u00e3\u0081y")"}));

TEST(TraceWriter, ShowsEachTextInItsOwnEncoding) {
  std::ostringstream out;
  TraceWriter trace(out);
  trace.read_begin("input_line", Args{TraceText{"Menü  1: weiter  ", TextEncoding::Utf8}});
  trace.read_end("\x82\x50");  // typed: a full-width digit one, in code page 932
  // The line is complete after read_end, without a call to finish().
  EXPECT_EQ(out.str(), "input_line \"Menü  1: weiter  \" -> \"１\"\n");
}

}  // namespace
}  // namespace screen::headless
