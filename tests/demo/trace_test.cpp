// Every operation of a whole run, against a committed trace. Many faults leave the pictures
// as they were (an extra erase with exclusive-or, a missing border repair that the next one
// covers, an angle off in the last digit), so the pictures alone would not catch them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo/lesson.h"
#include "lesson_fixture.h"
#include "screen/catalogs.h"
#include "screen/headless/headless_frontend.h"
#include "screen/headless/trace_writer.h"
#include "screen/program_exit.h"

namespace kikaku_test {
namespace {

namespace fs = std::filesystem;

std::string trace_of(std::string_view script) {
  screen::headless::HeadlessFrontend::Options options;
  options.keys = screen::headless::parse_key_script(script);
  screen::headless::HeadlessFrontend frontend(std::move(options));
  std::ostringstream out;
  screen::headless::TraceWriter tracer(out);
  screen::Runtime runtime(frontend, &tracer);
  demo::Lesson lesson(runtime);
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit&) {
  }
  tracer.finish();
  return out.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(Trace, AWholeRunMatchesTheCommittedTrace) {
  const fs::path reference =
      fs::path(KIKAKU_SOURCE_DIR) / "tests" / "reference" / "whole_run.trace";
  const fs::path actual_copy = fs::path(reference).concat(".ACTUAL");
  const std::string actual = trace_of("a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>");
  const char* update = std::getenv("KIKAKU_UPDATE_REFERENCES");
  if ((update != nullptr && std::string_view(update) == "1") || !fs::exists(reference)) {
    const bool missing = !fs::exists(reference);
    std::ofstream(reference, std::ios::binary) << actual;
    if (missing) ADD_FAILURE() << "no reference trace yet; written: " << reference;
    return;
  }
  std::string expected(fs::file_size(reference), '\0');
  std::ifstream(reference, std::ios::binary)
      .read(expected.data(), static_cast<std::streamsize>(expected.size()));
  if (actual == expected) {
    fs::remove(actual_copy);
    return;
  }
  std::ofstream(actual_copy, std::ios::binary) << actual;
  const auto want = lines_of(expected), got = lines_of(actual);
  std::size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  ADD_FAILURE() << "the trace differs from " << reference << " first at line " << line + 1
                << ":\n  expected: " << (line < want.size() ? want[line] : "(end)")
                << "\n  actual:   " << (line < got.size() ? got[line] : "(end)")
                << "\nthe whole trace is in " << actual_copy;
}

// Every language's run traces what it printed and asked, in UTF-8: Japanese decoded from code
// page 932, the translations as they are.
TEST(Trace, EveryLanguageTracesItsTextsInUtf8) {
  for (const std::string_view language : screen::catalogs::languages()) {
    screen::catalogs::use(language);
    const std::string trace = trace_of("a b c 2<CR>");
    screen::catalogs::use("ja");
    const auto shown = [&](std::string_view source) {
      return '"' + std::string(screen::catalogs::translate(language, source)) + '"';
    };
    const auto lines = lines_of(trace);
    for (const std::string& expected :
         {"print " + shown("用紙の半分です。") + " 2",
          "print " + shown("拡大します。(ANY KEY)") + " 2",
          "input_line " + shown("メニュー　１：続行する　２：終了　") + " -> \"2\"",
          "print " + shown("規 格 の 紙") + " 0"}) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
          << language << ": no line " << expected;
    }
  }
}

// The wait before the enlargement is answered by an input method that commits two
// characters at once: the second is drained before the enlargement starts.
TEST(Trace, KeysLeftByTheLastWaitOfALessonAreDrainedBeforeEnlarging) {
  struct Committing final : ScriptedFrontend {
    void wait(screen::InputSink& sink, const screen::ReadInfo&) override {
      sink.type_text(++waits == 3 ? "cz" : "k");
    }
  } frontend;
  LineTracer tracer;
  screen::Runtime runtime(frontend, &tracer);
  demo::Lesson lesson(runtime);
  lesson.state().W = 420;
  lesson.state().H = 297;
  lesson.state().YK = 80;
  lesson.run_lesson();
  const auto at = std::find(tracer.lines.begin(), tracer.lines.end(), "input 1 -> c");
  ASSERT_NE(at, tracer.lines.end());
  ASSERT_GE(tracer.lines.end() - at, 3);
  EXPECT_EQ(at[1], "inkey -> z");
  EXPECT_EQ(at[2], "inkey -> ");
  EXPECT_TRUE(at[3].starts_with("line 99 376 519 79"));  // the diagonal
}

}  // namespace
}  // namespace kikaku_test
