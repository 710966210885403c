// kikaku_window_probe: figures of the real window that only an X client can see, printed as
// "name value..." lines for tools/measure_window.sh to put in its table.
//
//   kikaku_window_probe start KIKAKU RUNS
//     starts KIKAKU RUNS times and prints the mean, least and greatest time from the start
//     of the process to its window being mapped and to the title picture in it:
//       mapped_ms MEAN MIN MAX
//       first_frame_ms MEAN MIN MAX
//   kikaku_window_probe lesson KIKAKU SHOTS_DIR [fullscreen]
//     runs the first lesson at 1x, pressing a key as soon as the window shows each key wait
//     (the recorder's shots 0001 to 0003 in SHOTS_DIR), up to the continue menu (0004); with
//     `fullscreen`, in full screen from the start (F11 as soon as the window is mapped):
//       segment NAME PAUSES MS    for the halving (from the start of the process), the
//                                 turning, the sliding and the enlarging (from the key)
//       pause_ms MS               the turning, sliding and enlarging over their 45 pauses
//       cpu_at_title CPU_S WALL_S          CPU time used, and time since the start, once the
//                                          lesson's first picture is in the window (in
//                                          full screen, once full screen shows it)
//       cpu_at_first_wait CPU_S WALL_S
//       cpu_at_continue_menu CPU_S WALL_S
//       peak_kb KB                the peak resident memory (VmHWM) at the continue menu
//       wakeups_turning COUNT SECONDS  the wake-ups (voluntary context switches of all its
//                                      threads) from the key to the sliding's key wait
//   kikaku_window_probe wait KIKAKU SHOTS_DIR SECONDS
//     starts KIKAKU and, once the first key wait shows (shot 0001) and a moment has passed,
//     counts its wake-ups and CPU time over SECONDS with nothing happening:
//       wait_wakeups COUNT SECONDS
//       wait_cpu CPU_S
//   kikaku_window_probe floor SECONDS PROGRAM ARG...
//     starts PROGRAM ARG... (kikaku_window_floor), and once its window is mapped (in full
//     screen, once it fills the screen, with `fullscreen` last) and a moment has passed,
//     counts its wake-ups and CPU time over SECONDS:
//       floor_wakeups COUNT SECONDS
//       floor_cpu CPU_S
//
// Exit status 0, 1 when a picture never came, 2 for bad arguments.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "support/png_image.h"
#include "window_reader.h"

namespace {

using kikaku_bench::ChildProcess;
using kikaku_bench::WindowReader;
using Clock = ChildProcess::Clock;

constexpr auto kTimeout = std::chrono::seconds(20);

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Polls `ready` every `period` until it holds; returns when it first held.
Clock::time_point await(const std::function<bool()>& ready, const std::string& what,
                        std::chrono::microseconds period) {
  const auto deadline = Clock::now() + kTimeout;
  while (!ready()) {
    if (Clock::now() > deadline) throw std::runtime_error("timed out waiting for " + what);
    std::this_thread::sleep_for(period);
  }
  return Clock::now();
}

// Pixels whose colours only the title picture has: the background (15) near the bottom right
// corner, the title box and the outer edge of the sheet's border (5), which the outline of the
// left half does not cover. The window shows black before the first frame, and the root
// window's pattern shows through before it is painted at all.
bool shows_title(WindowReader& reader, Window window) {
  struct Probe {
    int x, y;
    std::uint32_t rgb;
  };
  constexpr Probe kProbes[] = {{600, 390, 0xFFFFFF}, {6, 42, 0xAA00AA}, {98, 200, 0xAA00AA}};
  return std::all_of(std::begin(kProbes), std::end(kProbes), [&](const Probe& probe) {
    return reader.pixel(window, probe.x, probe.y) == probe.rgb;
  });
}

struct StartTimes {
  double mapped_ms, first_frame_ms;
};

// The window is looked up afresh at every poll: SDL may replace the first window it maps by
// another one when its renderer needs a different kind of window.
StartTimes time_start(WindowReader& reader, const std::string& kikaku) {
  constexpr auto kPeriod = std::chrono::milliseconds(2);
  ChildProcess child({kikaku});
  const auto mapped = await(
      [&] {
        const Window window = reader.window_of(child.pid());
        return window != 0 && reader.mapped(window);
      },
      "the window", kPeriod);
  const auto title = await(
      [&] {
        const Window window = reader.window_of(child.pid());
        return window != 0 && shows_title(reader, window);
      },
      "the title", kPeriod);
  return {ms_between(child.started(), mapped), ms_between(child.started(), title)};
}

void print_spread(const std::string& name, std::vector<double> values) {
  const double mean =
      std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  const auto [least, greatest] = std::minmax_element(values.begin(), values.end());
  std::cout << name << ' ' << mean << ' ' << *least << ' ' << *greatest << '\n';
}

int measure_start(const std::string& kikaku, int runs) {
  WindowReader reader;
  std::vector<double> mapped;
  std::vector<double> first_frame;
  for (int run = 0; run < runs; ++run) {
    const StartTimes times = time_start(reader, kikaku);
    mapped.push_back(times.mapped_ms);
    first_frame.push_back(times.first_frame_ms);
  }
  print_spread("mapped_ms", mapped);
  print_spread("first_frame_ms", first_frame);
  return 0;
}

kikaku_test::RgbImage shot(const std::filesystem::path& dir, int number) {
  std::string name = std::to_string(number);
  name.insert(0, 4 - name.size(), '0');
  auto image = kikaku_test::read_png(dir / (name + ".png"));
  if (!image) throw std::runtime_error("cannot read shot " + name + " in " + dir.string());
  return *image;
}

// Rows `first` to `first + count - 1` of `image`.
kikaku_test::RgbImage rows_of(const kikaku_test::RgbImage& image, int first, int count) {
  const auto row_bytes = static_cast<std::ptrdiff_t>(image.width) * 3;
  const auto begin = image.rgb.begin() + first * row_bytes;
  return {image.width, count, {begin, begin + count * row_bytes}};
}

// When the window first shows `expected`. Reading the whole window takes milliseconds, so
// the poll reads only the message line, which changes exactly when a key wait or a menu
// begins, and then checks the whole picture.
Clock::time_point await_picture(WindowReader& reader, int pid,
                                const kikaku_test::RgbImage& expected, const std::string& what) {
  constexpr auto kPeriod = std::chrono::milliseconds(1);
  constexpr int kMessageRow = 32;  // text row 2, 16 pixels high
  constexpr int kMessageRows = 16;
  const kikaku_test::RgbImage message = rows_of(expected, kMessageRow, kMessageRows);
  Clock::time_point seen;
  await(
      [&] {
        const Window window = reader.window_of(pid);
        if (window == 0 || reader.picture(window, kMessageRow, kMessageRows) != message) {
          return false;
        }
        seen = Clock::now();
        return reader.picture(window) == expected;
      },
      what, kPeriod);
  return seen;
}

// Gives the window the keyboard, as a user's click would; returns the window.
Window focus(WindowReader& reader, int pid) {
  Window window = 0;
  await([&] { return (window = reader.window_of(pid)) != 0 && reader.mapped(window); },
        "the window", std::chrono::milliseconds(2));
  kikaku_bench::run_command({"xdotool", "windowactivate", "--sync", std::to_string(window)});
  return window;
}

// F11, and the window fills the screen.
void enter_full_screen(WindowReader& reader, Window window) {
  kikaku_bench::run_command({"xdotool", "key", "--delay", "0", "F11"});
  await([&] { return reader.size(window) == std::optional(reader.screen_size()); }, "full screen",
        std::chrono::milliseconds(2));
}

// NAME CPU_SECONDS WALL_SECONDS: the process's CPU time and its age.
void print_cpu(const char* name, const ChildProcess& child) {
  std::cout << name << ' ' << child.cpu_seconds() << ' '
            << ms_between(child.started(), Clock::now()) / 1000 << '\n';
}

// A key press through the X server, as a user's; returns once the server has it.
Clock::time_point press_key() {
  kikaku_bench::run_command({"xdotool", "key", "--delay", "0", "a"});
  return Clock::now();
}

int measure_lesson(const std::string& kikaku, const std::filesystem::path& shots,
                   bool full_screen) {
  struct Segment {
    const char* name;
    int pauses;
  };
  constexpr Segment kSegments[] = {
      {"halving", 33}, {"turning", 18}, {"sliding", 9}, {"enlarging", 18}};
  WindowReader reader;
  ChildProcess child({kikaku});
  const Window window = focus(reader, child.pid());
  if (full_screen) enter_full_screen(reader, window);
  await([&] { return shows_title(reader, window); }, "the title", std::chrono::milliseconds(2));
  print_cpu("cpu_at_title", child);
  auto from = child.started();
  long wakeups_from = 0;
  double timed_ms = 0;
  int timed_pauses = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) from = press_key();
    if (i == 1) wakeups_from = child.wakeups();
    const auto seen = await_picture(reader, child.pid(), shot(shots, i + 1), kSegments[i].name);
    const double ms = ms_between(from, seen);
    if (i == 1) {
      std::cout << "wakeups_turning " << child.wakeups() - wakeups_from << ' ' << ms / 1000 << '\n';
    }
    std::cout << "segment " << kSegments[i].name << ' ' << kSegments[i].pauses << ' ' << ms << '\n';
    if (i == 0) print_cpu("cpu_at_first_wait", child);
    if (i > 0) {
      timed_ms += ms;
      timed_pauses += kSegments[i].pauses;
    }
  }
  std::cout << "pause_ms " << timed_ms / timed_pauses << '\n';
  print_cpu("cpu_at_continue_menu", child);
  std::cout << "peak_kb " << child.peak_kb() << '\n';
  return 0;
}

// NAME COUNT SECONDS, then NAME_cpu CPU_S: what `child` used over `seconds` from now.
void print_quiet_use(const std::string& name, const ChildProcess& child, double seconds) {
  const long wakeups = child.wakeups();
  const double cpu = child.cpu_seconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  std::cout << name << "_wakeups " << child.wakeups() - wakeups << ' ' << seconds << '\n';
  std::cout << name << "_cpu " << child.cpu_seconds() - cpu << '\n';
}

// Long enough for a picture's last round trip to X and for the window manager's events.
constexpr auto kSettle = std::chrono::milliseconds(500);

int measure_wait(const std::string& kikaku, const std::filesystem::path& shots, double seconds) {
  WindowReader reader;
  ChildProcess child({kikaku});
  focus(reader, child.pid());
  await_picture(reader, child.pid(), shot(shots, 1), "the first key wait");
  std::this_thread::sleep_for(kSettle);
  print_quiet_use("wait", child, seconds);
  return 0;
}

int measure_floor(double seconds, const std::vector<std::string>& argv) {
  WindowReader reader;
  ChildProcess child(argv);
  const Window window = focus(reader, child.pid());
  if (argv.back() == "fullscreen") {
    await([&] { return reader.size(window) == std::optional(reader.screen_size()); }, "full screen",
          std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(kSettle);
  print_quiet_use("floor", child, seconds);
  return 0;
}

constexpr const char* kUsage =
    "usage: kikaku_window_probe start KIKAKU RUNS\n"
    "       kikaku_window_probe lesson KIKAKU SHOTS_DIR [fullscreen]\n"
    "       kikaku_window_probe wait KIKAKU SHOTS_DIR SECONDS\n"
    "       kikaku_window_probe floor SECONDS PROGRAM ARG...\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "start") return measure_start(args[1], std::stoi(args[2]));
    if (args.size() == 3 && args[0] == "lesson") return measure_lesson(args[1], args[2], false);
    if (args.size() == 4 && args[0] == "lesson" && args[3] == "fullscreen") {
      return measure_lesson(args[1], args[2], true);
    }
    if (args.size() == 4 && args[0] == "wait") {
      return measure_wait(args[1], args[2], std::stod(args[3]));
    }
    if (args.size() >= 3 && args[0] == "floor") {
      return measure_floor(std::stod(args[1]), {args.begin() + 2, args.end()});
    }
  } catch (const std::invalid_argument&) {
  } catch (const std::exception& error) {
    std::cerr << "kikaku_window_probe: " << error.what() << '\n';
    return 1;
  }
  std::cerr << kUsage;
  return 2;
}
