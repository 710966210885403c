// kikaku: the lesson in a window. It takes --help, --version, --autoplay, --step NAME and
// --lang LANG (else the locale's language),
// read before the window opens so that they work (and fail) without a display; the lesson
// itself reads no command line, and writes no file. The exit status is the run's (0 for the
// program's own end or a closed window, 128 + n after signal n), 1 when the window cannot be
// opened or the run fails, and 2 for any other argument or a name of no step or language.

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "screen/catalogs.h"
#include "screen/native/locale_language.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/sdl/sdl_frontend.h"
#include "screen/session.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kikaku [--autoplay] [--step NAME] [--lang LANG]\n"
    "       kikaku --help | --version\n";

constexpr std::string_view kHelp =
    "An animated lesson on the A-series paper sizes, A3 to A6, in a window.\n"
    "  --autoplay   play by itself: every key wait goes on after 3 s, every menu goes on,\n"
    "               and the lesson starts again at the end; a key or a click stops it\n"
    "  --step NAME  start at a step: A3-turn, A3-slide, A3-enlarge, A3-menu, the same for\n"
    "               A4 and A5, A6-turn, A6-slide, A6-enlarge, final\n"
    "  --lang LANG  the lesson's language: ja, de, en, es, fr, id, ko, pt_BR, ru, tr, vi,\n"
    "               zh_CN; else the locale's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), and\n"
    "               Japanese for C, POSIX and every other language\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "keys:\n"
    "  any key             at \"(ANY KEY)\": starts the next animation\n"
    "  a click             on the picture, at \"(ANY KEY)\" and during an animation: a Space;\n"
    "                      at a menu and in the pause: nothing\n"
    "  1, 2, Enter         answer a menu; Backspace and Esc edit the answer\n"
    "  F11, Alt+Enter      full screen on and off\n"
    "  Pause, Ctrl+P       pause and go on\n"
    "  Ctrl+F11, Ctrl+F12  halve and double the pace, between 1/4x and 8x\n"
    "  Ctrl+Down, Ctrl+Up  the same, for desktops that take Ctrl+F11 and Ctrl+F12\n"
    "  Ctrl+Left           back to the step before (during an animation, to its start)\n"
    "  Ctrl+Right          skip the animation (at a key wait: go on and skip)\n"
    "  Shift+Right         pause and show the next frame (at a key wait or a menu: nothing)\n"
    "  Shift+Left          pause and show the frame before, across steps; Pause goes on\n"
    "  closing the window  ends the lesson at once\n"
    "\n"
    "The picture fills the window by a whole factor where that fills 90 % of its limiting\n"
    "side, else sharply by a fractional one.\n"
    "\n"
    "exit status:\n"
    "  0                   the lesson's own end, or the window was closed\n"
    "  1                   no window could be opened, or the run failed\n"
    "  2                   a bad argument or the name of no step\n"
    "  129, 130, 143       ended by SIGHUP, SIGINT, SIGTERM\n"
    "\n"
    "environment:\n"
    "  DISPLAY             the X display (tried first)\n"
    "  WAYLAND_DISPLAY     the Wayland display, where no X display is reached\n"
    "  SDL_VIDEODRIVER     the window system: x11 or wayland\n"
    "  SDL_RENDER_DRIVER   on Wayland, the renderer that draws (opengl, software, ...)\n";

// The user's character set when it is UTF-8, else UTF-8 all the same: SDL hands the window's
// title to Xlib, which converts it through the character set, and in one that cannot hold the
// title ("C", as with LANG=C) the title shown never changes again.
void use_utf8_characters() {
  if (std::setlocale(LC_CTYPE, "") != nullptr &&
      std::string_view(nl_langinfo(CODESET)) == "UTF-8") {
    return;
  }
  std::setlocale(LC_CTYPE, "C.UTF-8");  // where there is none, the locale stays as it is
}

// Prints the help or the version: status 0, or 1 with one line when standard output cannot
// take it (a full device, a closed pipe).
int print(std::string_view first, std::string_view second = {}) {
  std::cout << first << second << std::flush;
  if (std::cout && std::fflush(stdout) == 0) return 0;
  std::cerr << "kikaku: cannot write to standard output: " << std::strerror(errno) << '\n';
  return 1;
}

// --help and --version stand alone; `arg` is one of them.
int print_alone(std::string_view arg, int argc) {
  if (argc != 2) {
    std::cerr << "kikaku: " << arg << " takes no other argument\n";
    return 2;
  }
  return arg == "--help" ? print(kUsage, kHelp) : print("kikaku " KIKAKU_VERSION "\n");
}

int run(screen::Session::Options options) {
  screen::sdl::SdlFrontend frontend;
  screen::Session session(std::move(options));
  const screen::ProgramExit exit = session.run(
      frontend, nullptr, [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
  if (!exit.message.empty()) std::cerr << "kikaku: " << exit.message << '\n';
  return exit.status;
}

}  // namespace

int main(int argc, char** argv) {
  screen::Session::Options options{
      .guide = demo::step_guide(), .start_step = {}, .autoplay = false};
  std::string_view language;  // --lang's, else the locale's
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--autoplay") {
      options.autoplay = true;
      continue;
    }
    if (arg == "--step") {
      if (i + 1 >= argc) {
        std::cerr << "kikaku: --step needs a step's name\n" << kUsage;
        return 2;
      }
      options.start_step = argv[++i];
      if (!options.guide.has_step(options.start_step)) {
        std::cerr << "kikaku: unknown step \"" << options.start_step << "\"; the steps are "
                  << options.guide.step_list() << '\n';
        return 2;
      }
      continue;
    }
    if (arg == "--lang") {
      if (i + 1 >= argc) {
        std::cerr << "kikaku: --lang needs a language\n" << kUsage;
        return 2;
      }
      language = screen::native::language_of_locale(argv[++i]);
      if (language.empty()) {
        std::cerr << "kikaku: unknown language \"" << argv[i] << "\"; the languages are "
                  << screen::catalogs::language_list() << '\n';
        return 2;
      }
      continue;
    }
    if (arg == "--help" || arg == "--version") return print_alone(arg, argc);
    std::cerr << "kikaku: unknown argument " << arg << '\n' << kUsage;
    return 2;
  }
  use_utf8_characters();
  screen::catalogs::use(language.empty() ? screen::native::language_from_environment(std::getenv)
                                         : language);
  try {
    return run(std::move(options));
  } catch (const std::exception& error) {
    std::cerr << "kikaku: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "kikaku: unexpected failure\n";
  }
  return 1;
}
