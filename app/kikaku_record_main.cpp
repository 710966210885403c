// kikaku-record: runs the whole program with the headless frontend, typing the keys of a
// script, and writes PNG shots of the screen, an animated GIF of the run and a trace of the
// program's operations.
//
// Exit status: 0 when the program ended through its own end; 1 when a shot, the GIF or the
// trace cannot be written (or the help or version); 2 for bad arguments or a bad key script;
// 3 when the keys ran out; 128 + n after signal n (SIGINT, SIGTERM, SIGHUP), which leaves no
// file that was still being written. Every message is one line that starts with the program's
// name. The lesson speaks --lang's language, else the locale's (Japanese unless supported).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "demo/texts.h"
#include "record_arguments.h"
#include "screen/catalogs.h"
#include "screen/headless/headless_frontend.h"
#include "screen/headless/key_script.h"
#include "screen/headless/quoted_path.h"
#include "screen/headless/replacing_file.h"
#include "screen/headless/stdio_streambuf.h"
#include "screen/headless/trace_writer.h"
#include "screen/native/locale_language.h"
#include "screen/native/stop_signals.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kikaku-record [--keys SCRIPT] [--shots DIR] [--gif FILE [--hold SECONDS]]\n"
    "                     [--trace FILE] [--realtime] [--lang LANG]\n"
    "  --keys SCRIPT  keys to type as the program reads input (UTF-8; keys inside [ ] are\n"
    "                 typed while the program is busy)\n"
    "  --shots DIR    a PNG of the screen at every read that begins (also one reached again\n"
    "                 by <C-Left>) and at the end: DIR/0001.png, ...; and at every frame\n"
    "                 <S-Left> or <S-Right> shows: DIR/0003-frame-07.png (frame 7)\n"
    "  --gif FILE     an animated GIF of the run (without --keys, of a whole lesson)\n"
    "  --hold SECONDS how long the GIF shows every read and the end (0 to 3600; 2)\n"
    "  --trace FILE   one line for each operation of the program (- for standard output)\n"
    "  --realtime     keep the window's pace rather than running at full speed\n"
    "  --lang LANG    the lesson's language: ja, de, en, es, fr, id, ko, pt_BR, ru, tr, vi,\n"
    "                 zh_CN; else the locale's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), and\n"
    "                 Japanese for C, POSIX and every other language\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

// --help adds the key names, the exit statuses and the environment to the usage.
constexpr std::string_view kHelpDetails =
    "\n"
    "key names (in any case): <CR> <Space> <BS> <Esc> <Tab> <Left> <Right> <Up> <Down>\n"
    "  <Home> <End> <PageUp> <PageDown> <Insert> <Del> <F1> to <F12> <Pause> <C-P> <C-F11>\n"
    "  <C-F12> <C-Down> <C-Up> <A-CR>; <C-Left> goes back a step, <C-Right> skips;\n"
    "  <S-Left> and <S-Right> pause and show the frame before and the next one; <lt>\n"
    "  <lb> <rb> are a literal <, [ and ]\n"
    "\n"
    "exit status:\n"
    "  0              the program's own end\n"
    "  1              a shot, the GIF or the trace could not be written\n"
    "  2              a bad argument or an unknown key name (one line)\n"
    "  3              the keys ran out\n"
    "  128 + n        ended by signal n (SIGINT, SIGTERM, SIGHUP)\n"
    "\n"
    "environment:\n"
    "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG  the lesson's language, without --lang\n"
    "  (no display is needed)\n";

constexpr std::string_view kVersion = "kikaku-record " KIKAKU_VERSION "\n";

// What starts every message on standard error.
constexpr std::string_view kName = "kikaku-record: ";
// What ends the one line of a usage error.
constexpr std::string_view kTryHelp = "; try kikaku-record --help\n";

// The keys of a whole lesson of four sheets, for a GIF without --keys.
constexpr std::string_view kWholeLesson = "a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>";
constexpr double kDefaultHold = 2;  // seconds

// An unknown language is a bad argument too, but one line that names the languages says
// more than the help would.
struct UnknownLanguage {
  std::string message;
};

// --lang's language, else the locale's.
std::string_view language_of(const record::Arguments& args) {
  if (!args.language) return screen::native::language_from_environment(std::getenv);
  const std::string_view language = screen::native::language_of_locale(*args.language);
  if (language.empty()) {
    throw UnknownLanguage{"unknown language \"" + *args.language + "\"; the languages are " +
                          screen::catalogs::language_list()};
  }
  return language;
}

// Names the program's menus in the message when the keys run out.
std::string describe_read(const screen::ReadInfo& read) {
  if (read.kind == screen::ReadInfo::Kind::Line) {
    if (read.prompt == demo::texts().continue_prompt) return "the continue menu";
    if (read.prompt == demo::texts().final_prompt) return "the final menu";
  }
  return screen::headless::describe_read(read);
}

// The trace of a run: a file, written beside its place, or standard output; and the writer
// over it.
class Trace {
 public:
  explicit Trace(const std::filesystem::path& path) try
      : path_(path),
        file_(replacing_file(path)),
        buffer_(file_ ? file_->stream() : stdout),
        stream_(&buffer_),
        writer_(stream_) {
  } catch (const screen::headless::OutputError& e) {
    // The members are gone here: the message takes the argument.
    throw failure(path, e.what());
  }

  screen::headless::TraceWriter& writer() { return writer_; }

  // Ends the trace and puts it in place. Throws ProgramExit (status 1) when it cannot.
  void finish() {
    writer_.finish();
    if (!file_) {
      if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw failure(path_, std::strerror(errno));
      return;
    }
    try {
      file_->commit();
    } catch (const screen::headless::OutputError& e) {
      throw failure(path_, e.what());
    }
  }

 private:
  static std::optional<screen::headless::ReplacingFile> replacing_file(
      const std::filesystem::path& path) {
    if (path == record::kStandardOutput) return std::nullopt;
    return std::optional<screen::headless::ReplacingFile>(std::in_place, path);
  }

  static screen::ProgramExit failure(const std::filesystem::path& path, const char* why) {
    const std::string where = path == record::kStandardOutput ? std::string("to standard output")
                                                              : screen::headless::quoted_path(path);
    return {1, "cannot write the trace " + where + ": " + why};
  }

  std::filesystem::path path_;
  std::optional<screen::headless::ReplacingFile> file_;
  screen::headless::StdioStreambuf buffer_;
  std::ostream stream_;
  screen::headless::TraceWriter writer_;
};

// Runs the program once; the way it ended.
screen::ProgramExit run(const record::Arguments& args) {
  // The trace is started first: a refused one ends the run before the shots of an earlier
  // run are removed.
  std::optional<Trace> trace;
  if (args.trace) trace.emplace(*args.trace);
  screen::headless::HeadlessFrontend frontend({
      .keys = screen::headless::parse_key_script(
          args.keys.value_or(std::string(args.gif ? kWholeLesson : ""))),
      .shots = args.shots,
      .gif = args.gif,
      .hold = args.hold.value_or(kDefaultHold),
      .realtime = args.realtime,
      .describe = describe_read,
  });

  screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
  const screen::ProgramExit ending =
      session.run(frontend, trace ? &trace->writer() : nullptr,
                  [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
  // A stop signal leaves no trace: destroying it removes its temporary.
  screen::stop_if_signalled();
  // A trace that could not be written outranks how the run ended.
  if (trace) trace->finish();
  return ending;
}

// Prints the help or the version; status 1 when standard output cannot take it.
int print(std::string_view text) {
  std::cout << text << std::flush;
  if (std::cout && std::fflush(stdout) == 0) return 0;
  std::cerr << kName << "cannot write to standard output: " << std::strerror(errno) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const record::Arguments args = record::parse_arguments(argc, argv);
    if (args.help) return print(std::string(kUsage) + std::string(kHelpDetails));
    if (args.version) return print(kVersion);
    screen::install_stop_signals();
    screen::catalogs::use(language_of(args));
    const screen::ProgramExit ending = run(args);
    if (!ending.message.empty()) std::cerr << kName << ending.message << '\n';
    return ending.status;
  } catch (const record::UsageError& e) {
    std::cerr << kName << e.message << kTryHelp;
  } catch (const UnknownLanguage& e) {
    std::cerr << kName << e.message << '\n';
  } catch (const screen::headless::KeyScriptError& e) {
    std::cerr << kName << e.what() << kTryHelp;
  } catch (const screen::ProgramExit& e) {
    if (!e.message.empty()) std::cerr << kName << e.message << '\n';
    return e.status;
  } catch (const std::exception& e) {
    // Nothing the run should meet (memory running out, say), but one line all the same.
    std::cerr << kName << e.what() << '\n';
    return 1;
  }
  return 2;
}
