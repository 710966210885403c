// The recorder as its users run it: a subprocess, its exit status, its output and files.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "png_reader.h"
#include "screen/palette.h"
#include "support/files.h"
#include "support/gif_animation.h"
#include "support/png_image.h"
#include "support/process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFullRun = "a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>";

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pictures of a GIF that last at least `centiseconds`, in order.
std::vector<kikaku_test::RgbImage> held_pictures(const kikaku_test::GifAnimation& gif,
                                                 int centiseconds) {
  std::vector<kikaku_test::RgbImage> held;
  gif.play([&](const kikaku_test::GifFrame& frame, const kikaku_test::RgbImage& picture) {
    if (frame.delay >= centiseconds) held.push_back(picture);
  });
  return held;
}

// Files under `dir` whose names hold ".gif": GIFs and their temporaries.
std::vector<fs::path> gifs_under(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file() &&
        entry.path().filename().string().find(".gif") != std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

class Recorder : public testing::Test {
 protected:
  // Starts the recorder with `args` after `before` (a shell that then runs it, say); its
  // standard output goes to `out`, dir_/stdout unless given, and standard error to
  // dir_/stderr.
  pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& before = {},
              const fs::path& out = {}) const {
    std::vector<std::string> argv = before;
    argv.push_back(KIKAKU_RECORD);
    argv.insert(argv.end(), args.begin(), args.end());
    return kikaku_test::spawn(argv, out.empty() ? dir_ / "stdout" : out, dir_ / "stderr");
  }

  // Waits for the recorder started as `pid`; its status (128 + n for signal n) and output.
  Outcome finish(pid_t pid) const {
    Outcome run;
    run.status = kikaku_test::wait_for(pid);
    if (fs::exists(dir_ / "stdout")) run.out = kikaku_test::file_text(dir_ / "stdout");
    run.err = kikaku_test::file_text(dir_ / "stderr");
    fs::remove(dir_ / "stdout");
    fs::remove(dir_ / "stderr");
    return run;
  }

  Outcome record(const std::vector<std::string>& args) const { return finish(start(args)); }

  // A run whose files may not grow past `bytes` (a write beyond fails with EFBIG).
  Outcome record_limited(const std::vector<std::string>& args, int bytes) const {
    const std::string limit = "ulimit -f " + std::to_string(bytes / 512);
    return finish(start(args, {"/bin/sh", "-c", limit + "; trap '' XFSZ; exec \"$0\" \"$@\""}));
  }

  // The names in dir_, sorted.
  std::vector<std::string> names() const { return kikaku_test::names_in(dir_); }

  const kikaku_test::ScratchDir scratch_{"recorder-"};
  const fs::path dir_ = scratch_.path();
};

// What a usage error ends its one line with.
constexpr const char* kTryHelp = "; try kikaku-record --help\n";

// `text` with every "{dir}" replaced by `dir`.
std::string in_dir(std::string text, const fs::path& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
    text.replace(at, 5, dir.string());
  return text;
}

struct BadArguments {
  std::vector<std::string> args;       // "{dir}" stands for the test's own folder
  const char* message;                 // all of standard error but "; try kikaku-record --help"
  std::vector<std::string> made = {};  // made in its folder first: "x/" a folder, "x" a link to it
};
void PrintTo(const BadArguments& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << (&arg == &c.args.front() ? "" : " ") << arg;
}

class RecorderArguments : public Recorder, public testing::WithParamInterface<BadArguments> {};

// Refused before anything runs: one line, and nothing written.
TEST_P(RecorderArguments, AreRefusedWithOneLineAndStatus2) {
  for (const std::string& name : GetParam().made) {
    if (name.ends_with('/'))
      fs::create_directories(dir_ / name);
    else
      fs::create_directory_symlink(".", dir_ / name);
  }
  const std::vector<std::string> before = names();
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(in_dir(arg, dir_));
  const Outcome run = record(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, in_dir(GetParam().message, dir_) + kTryHelp);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderArguments,
    testing::Values(
        BadArguments{{"--bogus"}, "kikaku-record: unknown argument \"--bogus\""},
        BadArguments{{"--help", "extra"}, "kikaku-record: --help takes no argument after it"},
        BadArguments{{"--version", "--bogus"},
                     "kikaku-record: --version takes no argument after it"},
        BadArguments{{"--keys", "a", "extra"}, "kikaku-record: unknown argument \"extra\""},
        BadArguments{{"--keys"}, "kikaku-record: --keys needs a value"},
        BadArguments{{"--gif", "{dir}/a.gif", "--gif", "{dir}/b.gif"},
                     "kikaku-record: --gif is given twice"},
        BadArguments{{"--realtime", "--realtime"}, "kikaku-record: --realtime is given twice"},
        BadArguments{{"--gif", ""}, "kikaku-record: --gif needs a file, not \"\""},
        BadArguments{{"--trace", ""}, "kikaku-record: --trace needs a file or -, not \"\""},
        BadArguments{{"--shots", ""}, "kikaku-record: --shots needs a directory, not \"\""},
        BadArguments{{"--gif", "-"},
                     "kikaku-record: --gif cannot write to standard output (\"./-\" is a path "
                     "named -)"},
        // Two outputs at one file, however the path is spelled: one of them would be lost.
        BadArguments{{"--gif", "{dir}/same", "--trace", "{dir}/same"},
                     "kikaku-record: --gif and --trace name the same file \"{dir}/same\""},
        BadArguments{{"--gif", "{dir}/same", "--trace", "{dir}/./same"},
                     "kikaku-record: --gif and --trace name the same file \"{dir}/same\" and "
                     "\"{dir}/./same\""},
        BadArguments{{"--gif", "{dir}/d/same", "--trace", "{dir}/link/d/../d/same"},
                     "kikaku-record: --gif and --trace name the same file \"{dir}/d/same\" and "
                     "\"{dir}/link/d/../d/same\"",
                     {"d/", "link"}},
        BadArguments{{"--gif", "{dir}/shots", "--shots", "{dir}/shots/"},
                     "kikaku-record: --gif and --shots name the same place \"{dir}/shots\" and "
                     "\"{dir}/shots/\""},
        BadArguments{{"--trace", "{dir}/shots/0003.png", "--shots", "{dir}/shots", "--keys", "a"},
                     "kikaku-record: --trace \"{dir}/shots/0003.png\" is one of the shots of "
                     "--shots \"{dir}/shots\""},
        BadArguments{{"--gif", "{dir}/out", "--shots", "{dir}/out/shots"},
                     "kikaku-record: --gif \"{dir}/out\" is a folder of --shots "
                     "\"{dir}/out/shots\""},
        BadArguments{{"--keys", "a <Nope>"},
                     "kikaku-record: unknown key name <Nope> at character 3 of the keys"},
        BadArguments{{"--keys", "a [b"}, "kikaku-record: unclosed [ at character 3 of the keys"},
        BadArguments{{"--keys", "<CR"}, "kikaku-record: unclosed < at character 1 of the keys"}));

TEST_F(Recorder, HelpAndVersionPrintAndSucceedWithoutRunning) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    bool whole;  // whether `out` is all of standard output, or how it starts
  };
  const std::string version = std::string("kikaku-record ") + KIKAKU_VERSION + "\n";
  for (const Case& c :
       {Case{{"--help"}, "usage: kikaku-record ", false}, Case{{"--version"}, version, true},
        // Without keys a run would end with status 3.
        Case{{"--keys", "a", "--version"}, version, true}}) {
    const Outcome run = record(c.args);
    EXPECT_EQ(run.status, 0) << c.args.back();
    EXPECT_EQ(c.whole ? run.out : run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(Recorder, HelpOrVersionThatCannotBeWrittenEndsWithStatus1) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* option : {"--help", "--version"}) {
    const Outcome run = finish(start({option}, {}, "/dev/full"));
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.err, "kikaku-record: cannot write to standard output: " +
                           std::string(std::strerror(ENOSPC)) + "\n");
  }
}

TEST_F(Recorder, NamesTheReadWhereTheKeysRanOut) {
  struct Case {
    std::string keys;
    const char* message;
  };
  for (const Case& c : {Case{"", "kikaku-record: keys ran out at a key wait\n"},
                        Case{"a b", "kikaku-record: keys ran out at a key wait\n"},
                        Case{"a b c", "kikaku-record: keys ran out at the continue menu\n"},
                        Case{"a b c 1", "kikaku-record: keys ran out at the continue menu\n"},
                        Case{"a b c 2<CR>", "kikaku-record: keys ran out at the final menu\n"}}) {
    const Outcome run = record({"--keys", c.keys});
    EXPECT_EQ(run.status, 3) << c.keys;
    EXPECT_EQ(run.err, c.message) << c.keys;
  }
}

TEST_F(Recorder, WithoutKeysRunsOutAtTheFirstRead) {
  const Outcome run = record({});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "kikaku-record: keys ran out at a key wait\n");
}

TEST_F(Recorder, AFullRunEndsWithStatus0AndAShotAtEveryReadAndAtTheEnd) {
  const Outcome run = record({"--keys", kFullRun, "--shots", (dir_ / "shots" / "deep").string(),
                              "--trace", (dir_ / "trace.txt").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Four lessons of three key waits, three continue menus, the final menu and the end.
  std::vector<std::string> shots;
  for (const auto& entry : fs::directory_iterator(dir_ / "shots" / "deep")) {
    shots.push_back(entry.path().filename().string());
  }
  std::sort(shots.begin(), shots.end());
  ASSERT_EQ(shots.size(), 17u);
  EXPECT_EQ(shots.front(), "0001.png");
  EXPECT_EQ(shots.back(), "0017.png");
  // The first key wait shows the sheet on the white background; the end, a cleared screen.
  const auto is_black = [](std::uint8_t byte) { return byte == 0; };
  const auto first = screen::headless::read_png(dir_ / "shots" / "deep" / "0001.png");
  const auto last = screen::headless::read_png(dir_ / "shots" / "deep" / "0017.png");
  ASSERT_EQ(first.pixels.size(), 640u * 400u * 3u);
  EXPECT_EQ(first.pixels[(200 * 640 + 20) * 3], 0xFF);
  ASSERT_EQ(last.pixels.size(), 640u * 400u * 3u);
  EXPECT_TRUE(std::all_of(last.pixels.begin(), last.pixels.end(), is_black));

  const auto trace = lines_of(kikaku_test::file_text(dir_ / "trace.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "window 0 0 639 399");
  EXPECT_EQ(trace.back(), "end");
}

TEST_F(Recorder, TheLastLineOfTheTraceIsTheReadWhereTheKeysRanOut) {
  const Outcome run = record({"--keys", "a", "--trace", (dir_ / "trace.txt").string()});
  EXPECT_EQ(run.status, 3);
  const auto trace = lines_of(kikaku_test::file_text(dir_ / "trace.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), "input 1");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "input 1 -> \"a\""), trace.end());
}

// "-" is standard output: the same trace as in a file, and nothing else there.
TEST_F(Recorder, TraceToStandardOutput) {
  const Outcome file = record({"--keys", "a b", "--trace", (dir_ / "trace.txt").string()});
  const Outcome out = record({"--keys", "a b", "--trace", "-"});
  EXPECT_EQ(out.status, 3);
  EXPECT_EQ(out.out, kikaku_test::file_text(dir_ / "trace.txt"));
  EXPECT_EQ(out.err, file.err);
  EXPECT_EQ(names(), std::vector<std::string>{"trace.txt"});
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Outcome full = finish(start({"--keys", kFullRun, "--trace", "-"}, {}, "/dev/full"));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "kikaku-record: cannot write the trace to standard output: " +
                          std::string(std::strerror(ENOSPC)) + "\n");
}

// A busy group reaches the queue while the program is busy: the next DRAIN_KEYS reads it.
TEST_F(Recorder, BusyKeysArePendingDuringTheAnimationThatFollows) {
  struct Case {
    const char* keys;
    const char* after;  // the line the drained key follows, or nothing for the start
  };
  for (const Case& c : {Case{"[x]", nullptr}, Case{"a [x]", "input 1 -> \"a\""}}) {
    const Outcome run = record({"--keys", c.keys, "--trace", (dir_ / "trace.txt").string()});
    EXPECT_EQ(run.status, 3);
    const auto trace = lines_of(kikaku_test::file_text(dir_ / "trace.txt"));
    auto from = trace.begin();
    if (c.after != nullptr) from = std::find(trace.begin(), trace.end(), c.after);
    ASSERT_NE(from, trace.end()) << c.keys;
    const auto drained = std::find(from, trace.end(), "inkey -> \"x\"");
    ASSERT_NE(drained, trace.end()) << c.keys;
    // Nothing reads a key between the animation and the drain.
    EXPECT_EQ(std::find_if(from + (c.after ? 1 : 0), drained,
                           [](const std::string& line) { return line.rfind("in", 0) == 0; }),
              drained)
        << c.keys;
  }
}

TEST_F(Recorder, AShotOrATraceThatCannotBeWrittenEndsTheRunWithStatus1AndOneLine) {
  std::ofstream(dir_ / "file") << "x";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // how standard error starts
  };
  const std::string file = (dir_ / "file").string();
  const std::vector<Case> cases{
      {{"--shots", file + "/shots"},
       "kikaku-record: cannot create the shots directory \"" + file + "/shots\": "},
      {{"--trace", file + "/trace.txt"},
       "kikaku-record: cannot write the trace \"" + file + "/trace.txt\": Not a directory"},
  };
  for (Case c : cases) {
    c.args.insert(c.args.end(), {"--keys", kFullRun});
    const Outcome run = record(c.args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

// What a path holds, as far as a run may change it: its kind, and a file's or a link's
// target's bytes.
std::string state_of(const fs::path& path) {
  const fs::file_status status = fs::symlink_status(path);
  std::string state = std::to_string(static_cast<int>(status.type()));
  if (status.type() == fs::file_type::symlink) {
    state += " -> " + fs::read_symlink(path).string();
    if (fs::exists(path)) state += " " + kikaku_test::file_text(path);
  }
  if (status.type() == fs::file_type::regular) state += " " + kikaku_test::file_text(path);
  if (status.type() == fs::file_type::directory) {
    for (const auto& entry : fs::directory_iterator(path))
      state += " " + entry.path().filename().string();
  }
  if (status.type() == fs::file_type::character) {
    struct stat device {};
    if (stat(path.c_str(), &device) == 0) state += " " + std::to_string(device.st_rdev);
  }
  return state;
}

struct Refused {
  const char* name;                                   // of the case
  const char* reason;                                 // at the end of the message
  std::function<fs::path(const fs::path& dir)> make;  // puts it in `dir`, returns its path
};
void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}

class RecorderRefuses : public Recorder, public testing::WithParamInterface<Refused> {};

// Each file the recorder writes, at a path that holds something other than a regular file it
// may replace: refused before the run, with one line, and left as it was.
TEST_P(RecorderRefuses, APathThatHoldsAnythingButAWritableFile) {
  struct Output {
    const char* option;
    const char* what;  // as the message names it
  };
  for (const Output output :
       {Output{"--gif", "GIF"}, Output{"--trace", "trace"}, Output{"--shots", "shot"}}) {
    SCOPED_TRACE(output.option);
    const fs::path place = dir_ / "place";
    fs::remove_all(place);
    fs::create_directories(place);
    // For the shots, the path of the first shot; an earlier shot beside it must stay too.
    const bool shots = output.option == std::string("--shots");
    if (shots) std::ofstream(place / "0002.png") << "an earlier shot";
    const fs::path path = GetParam().make(place);
    if (shots && path.parent_path() != place) continue;  // no such thing in a directory here
    const std::string before = state_of(place) + "|" + state_of(path);

    std::vector<std::string> args{output.option, (shots ? place : path).string(), "--keys",
                                  kFullRun};
    // A GIF started before the refusal goes with it.
    if (output.option != std::string("--gif"))
      args.insert(args.end(), {"--gif", (dir_ / "run.gif").string()});
    const Outcome run = record(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("kikaku-record: cannot write the ") + output.what + " \"" +
                           path.string() + "\": " + GetParam().reason + "\n");
    EXPECT_EQ(state_of(place) + "|" + state_of(path), before);
    EXPECT_EQ(names(), std::vector<std::string>{"place"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderRefuses,
    testing::Values(Refused{"a link to a file", "is a symbolic link",
                            [](const fs::path& dir) {
                              std::ofstream(dir / "target") << "kept";
                              fs::create_symlink("target", dir / "0001.png");
                              return dir / "0001.png";
                            }},
                    Refused{"a link to nothing", "is a symbolic link",
                            [](const fs::path& dir) {
                              fs::create_symlink("nowhere", dir / "0001.png");
                              return dir / "0001.png";
                            }},
                    Refused{"a FIFO", "is a FIFO",
                            [](const fs::path& dir) {
                              mkfifo((dir / "0001.png").c_str(), 0644);
                              return dir / "0001.png";
                            }},
                    Refused{"a directory", "is a directory",
                            [](const fs::path& dir) {
                              fs::create_directories(dir / "0001.png" / "inside");
                              return dir / "0001.png";
                            }},
                    Refused{"a device", "is a device",
                            [](const fs::path&) { return fs::path("/dev/null"); }},
                    Refused{"a read-only file", "is read-only", [](const fs::path& dir) {
                              std::ofstream(dir / "0001.png") << "kept";
                              fs::permissions(dir / "0001.png",
                                              fs::perms::owner_read | fs::perms::group_read);
                              return dir / "0001.png";
                            }}));

// A write that fails (here: past a limit of the file's size) ends the run with the system's
// reason, and leaves the file that was there and no temporary.
TEST_F(Recorder, AWriteThatFailsLeavesTheFileThatWasThere) {
  struct Case {
    const char* option;
    const char* what;
    const char* file;  // in dir_
  };
  for (const Case c : {Case{"--gif", "GIF", "run.gif"}, Case{"--trace", "trace", "trace.txt"},
                       Case{"--shots", "shot", "0001.png"}}) {
    std::ofstream(dir_ / c.file) << "earlier";
    const bool shots = c.option == std::string("--shots");
    const Outcome run = record_limited(
        {c.option, (shots ? dir_ : dir_ / c.file).string(), "--keys", kFullRun}, 1024);
    EXPECT_EQ(run.status, 1) << c.option;
    EXPECT_EQ(run.err, std::string("kikaku-record: cannot write the ") + c.what + " \"" +
                           (dir_ / c.file).string() + "\": " + std::strerror(EFBIG) + "\n");
    // An earlier shot goes before the run, as every shot of an earlier run does.
    EXPECT_EQ(names(), shots ? std::vector<std::string>{} : std::vector<std::string>{c.file});
    if (!shots) {
      EXPECT_EQ(kikaku_test::file_text(dir_ / c.file), "earlier");
    }
    fs::remove(dir_ / c.file);
  }
}

TEST_F(Recorder, TheShotsOfAnEarlierLongerRunGoFirstAndNothingElse) {
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  const std::vector<std::string> others{"0000.png",     "00001.png", "1.png",
                                        "0001.png.bak", "0001.PNG",  "notes.txt"};
  for (const std::string& name : others) std::ofstream(shots / name) << "mine";
  for (const char* name : {"0001.png", "0005.png", "0017.png", "12345.png"})
    std::ofstream(shots / name) << "an earlier shot";

  const Outcome run = record({"--keys", "a b c", "--shots", shots.string()});
  EXPECT_EQ(run.status, 3);
  std::vector<std::string> expected = others;
  for (const char* name : {"0001.png", "0002.png", "0003.png", "0004.png"}) {
    expected.push_back(name);
    EXPECT_TRUE(kikaku_test::read_png(shots / name)) << name;
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(shots))
    found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  for (const std::string& name : others)
    EXPECT_EQ(kikaku_test::file_text(shots / name), "mine") << name;
}

// A stop signal ends the run with 128 + its number and no file of the run, not even a
// temporary; the file that was at the trace's place stays as it was.
TEST_F(Recorder, AStopSignalRemovesWhatTheRunWasWriting) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::ofstream(dir_ / "trace.txt") << "earlier";
    const pid_t pid = start({"--realtime", "--gif", (dir_ / "run.gif").string(), "--trace",
                             (dir_ / "trace.txt").string(), "--shots", (dir_ / "shots").string()});
    ASSERT_GT(pid, 0);
    // The temporaries are there once the run has started, with the signals caught.
    const auto started = [&] { return gifs_under(dir_).size() == 1; };
    for (int tries = 0; tries < 1000 && !started(); ++tries) usleep(10'000);
    ASSERT_TRUE(started());
    usleep(100'000);  // into the title's animation
    kill(pid, signal);
    const Outcome run = finish(pid);
    EXPECT_EQ(run.status, 128 + signal);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(names(), (std::vector<std::string>{"shots", "trace.txt"}));
    EXPECT_EQ(kikaku_test::file_text(dir_ / "trace.txt"), "earlier");
    EXPECT_TRUE(fs::is_empty(dir_ / "shots"));
    fs::remove_all(dir_ / "shots");
  }
}

// A hold longer than any stretch of the lesson without a change tells the held pictures.
constexpr int kHoldSeconds = 60;

TEST_F(Recorder, AGifWithoutKeysIsAWholeLessonHoldingEveryReadAsItsShotShowsIt) {
  const Outcome run =
      record({"--gif", (dir_ / "run.gif").string(), "--hold", std::to_string(kHoldSeconds),
              "--shots", (dir_ / "shots").string(), "--trace", (dir_ / "trace.txt").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const auto gif = kikaku_test::read_gif(dir_ / "run.gif");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->version, "GIF89a");
  EXPECT_EQ(gif->width, 640);
  EXPECT_EQ(gif->height, 400);
  EXPECT_EQ(gif->loops, 0);
  ASSERT_EQ(gif->colours.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    const screen::Rgb& rgb = screen::kPalette[i];
    EXPECT_EQ(gif->colours[i], (std::array<std::uint8_t, 3>{rgb.r, rgb.g, rgb.b})) << i;
  }

  // Every read and the end, held, as the shots show them.
  const auto shots = kikaku_test::shots_in(dir_ / "shots");
  const auto held = held_pictures(*gif, kHoldSeconds * 100);
  ASSERT_EQ(shots.size(), 17u);
  ASSERT_EQ(held.size(), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i)
    EXPECT_EQ(kikaku_test::differing_pixels(held[i], shots[i]), 0) << "shot " << i + 1;

  // The lesson's virtual time (a microsecond for each event service) and the holds.
  long long services = 0;
  for (const std::string& line : lines_of(kikaku_test::file_text(dir_ / "trace.txt"))) {
    if (line.rfind("check_events ", 0) == 0) services += std::stoll(line.substr(13));
  }
  EXPECT_EQ(gif->duration(), std::llround(static_cast<double>(services) / 1e4) +
                                 static_cast<long>(shots.size()) * kHoldSeconds * 100);

  // Animation frames carry only what changed.
  std::size_t smaller = 0;
  for (const kikaku_test::GifFrame& frame : gif->frames) {
    EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.width > 0 && frame.height > 0 &&
                frame.left + frame.width <= 640 && frame.top + frame.height <= 400);
    EXPECT_TRUE(frame.local_colours.empty());
    smaller += frame.width * frame.height < 640 * 400;
  }
  EXPECT_GT(smaller, gif->frames.size() * 9 / 10);
}

TEST_F(Recorder, AGifEndsAtTheReadWhereTheKeysRanOut) {
  const Outcome run = record({"--keys", "a b c", "--gif", (dir_ / "run.gif").string(), "--hold",
                              std::to_string(kHoldSeconds), "--shots", (dir_ / "shots").string()});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "kikaku-record: keys ran out at the continue menu\n");
  const auto gif = kikaku_test::read_gif(dir_ / "run.gif");
  ASSERT_TRUE(gif);
  const auto shots = kikaku_test::shots_in(dir_ / "shots");
  const auto held = held_pictures(*gif, kHoldSeconds * 100);
  ASSERT_EQ(shots.size(), 4u);
  ASSERT_EQ(held.size(), shots.size());
  EXPECT_EQ(kikaku_test::differing_pixels(held.back(), shots.back()), 0);
  EXPECT_EQ(gifs_under(dir_), std::vector<fs::path>{dir_ / "run.gif"});
}

TEST_F(Recorder, AGifThatCannotBeWrittenEndsTheRunWithStatus1AndLeavesNoFile) {
  std::ofstream(dir_ / "file") << "x";
  fs::create_directories(dir_ / "shots" / "0002.png");  // the second shot cannot be a file
  struct Case {
    std::string gif;
    std::vector<std::string> more;
    std::string message;  // how standard error starts
  };
  const std::string dir = dir_.string();
  const std::vector<Case> cases{
      {dir + "/missing/run.gif",
       {},
       "kikaku-record: cannot write the GIF \"" + dir + "/missing/run.gif\": "},
      {dir + "/file/run.gif",
       {},
       "kikaku-record: cannot write the GIF \"" + dir + "/file/run.gif\": "},
      {dir + "/run.gif",
       {"--shots", dir + "/shots"},
       "kikaku-record: cannot write the shot \"" + dir + "/shots/0002.png\": "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--gif", c.gif};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Outcome run = record(args);
    EXPECT_EQ(run.status, 1) << c.gif;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(gifs_under(dir_), std::vector<fs::path>{}) << c.gif;
  }
}

struct BadHold {
  std::vector<std::string> args;  // after --gif FILE
  const char* message;
  bool gif = true;
};
void PrintTo(const BadHold& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << "[" << arg << "]";
}

class RecorderHold : public Recorder, public testing::WithParamInterface<BadHold> {};

TEST_P(RecorderHold, IsRefusedWithOneLineAndStatus2AndNothingWritten) {
  std::vector<std::string> args;
  if (GetParam().gif) args = {"--gif", (dir_ / "run.gif").string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = record(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, GetParam().message + std::string(kTryHelp));
  EXPECT_EQ(gifs_under(dir_), std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderHold,
    testing::Values(
        BadHold{{"--hold", "-1"}, "kikaku-record: --hold needs seconds from 0 to 3600, not \"-1\""},
        BadHold{{"--hold", "3600.5"},
                "kikaku-record: --hold needs seconds from 0 to 3600, not \"3600.5\""},
        BadHold{{"--hold", "soon"},
                "kikaku-record: --hold needs seconds from 0 to 3600, not \"soon\""},
        BadHold{{"--hold", "2s"}, "kikaku-record: --hold needs seconds from 0 to 3600, not \"2s\""},
        BadHold{{"--hold", "nan"},
                "kikaku-record: --hold needs seconds from 0 to 3600, not \"nan\""},
        BadHold{{"--hold", ""}, "kikaku-record: --hold needs seconds from 0 to 3600, not \"\""},
        BadHold{{"--hold"}, "kikaku-record: --hold needs a value"},
        BadHold{{"--hold", "1"}, "kikaku-record: --hold needs --gif", false}));

TEST_F(Recorder, KeysLeftWhenTheProgramEndsAreIgnored) {
  const Outcome run = record({"--keys", std::string(kFullRun) + " x [y] <CR>"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
