// The recorder as its users run it: a subprocess, its exit status, its output and files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_reader.h"
#include "screen/palette.h"
#include "support/gif_animation.h"
#include "support/png_image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kFullRun = "a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>";

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The shots of a run, in order.
std::vector<kikaku_test::RgbImage> shots_in(const fs::path& dir) {
  std::vector<kikaku_test::RgbImage> shots;
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", n);
    auto shot = kikaku_test::read_png(dir / name);
    if (!shot) return shots;
    shots.push_back(std::move(*shot));
  }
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
  void SetUp() override {
    dir_ =
        fs::path(testing::TempDir()) /
        (std::string("recorder-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome record(const std::vector<std::string>& args) const {
    std::vector<std::string> argv_text{KIKAKU_RECORD};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = read_file(out);
    run.err = read_file(err);
    return run;
  }

  fs::path dir_;
};

struct BadArguments {
  std::vector<std::string> args;
  const char* message;  // the first line of standard error
};
void PrintTo(const BadArguments& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << (&arg == &c.args.front() ? "" : " ") << arg;
}

class RecorderArguments : public Recorder, public testing::WithParamInterface<BadArguments> {};

TEST_P(RecorderArguments, AreRefusedWithTheUsageAndStatus2) {
  const Outcome run = record(GetParam().args);
  EXPECT_EQ(run.status, 2);
  const auto lines = lines_of(run.err);
  ASSERT_GE(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0], GetParam().message);
  EXPECT_EQ(lines[1].rfind("usage: kikaku-record ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderArguments,
    testing::Values(BadArguments{{"--bogus"}, "unknown argument --bogus"},
                    BadArguments{{"--keys", "a", "extra"}, "unknown argument extra"},
                    BadArguments{{"--keys"}, "--keys needs a value"},
                    BadArguments{{"--keys", "a <Nope>"},
                                 "unknown key name <Nope> at character 3 of the keys"},
                    BadArguments{{"--keys", "a [b"}, "unclosed [ at character 3 of the keys"},
                    BadArguments{{"--keys", "<CR"}, "unclosed < at character 1 of the keys"}));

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

TEST_F(Recorder, NamesTheReadWhereTheKeysRanOut) {
  struct Case {
    std::string keys;
    const char* message;
  };
  for (const Case& c :
       {Case{"", "keys ran out at a key wait\n"}, Case{"a b", "keys ran out at a key wait\n"},
        Case{"a b c", "keys ran out at the continue menu\n"},
        Case{"a b c 1", "keys ran out at the continue menu\n"},
        Case{"a b c 2<CR>", "keys ran out at the final menu\n"}}) {
    const Outcome run = record({"--keys", c.keys});
    EXPECT_EQ(run.status, 3) << c.keys;
    EXPECT_EQ(run.err, c.message) << c.keys;
  }
}

TEST_F(Recorder, WithoutKeysRunsOutAtTheFirstRead) {
  const Outcome run = record({});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "keys ran out at a key wait\n");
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

  const auto trace = lines_of(read_file(dir_ / "trace.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "window 0 0 639 399");
  EXPECT_EQ(trace.back(), "end");
}

TEST_F(Recorder, TheLastLineOfTheTraceIsTheReadWhereTheKeysRanOut) {
  const Outcome run = record({"--keys", "a", "--trace", (dir_ / "trace.txt").string()});
  EXPECT_EQ(run.status, 3);
  const auto trace = lines_of(read_file(dir_ / "trace.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), "input 1");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "input 1 -> \"a\""), trace.end());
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
    const auto trace = lines_of(read_file(dir_ / "trace.txt"));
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
  fs::create_directories(dir_ / "taken" / "0002.png");  // the second shot cannot be a file
  struct Case {
    std::vector<std::string> args;
    std::string message;  // how standard error starts
  };
  const std::string file = (dir_ / "file").string(), taken = (dir_ / "taken").string();
  std::vector<Case> cases{
      {{"--shots", file + "/shots"}, "cannot create the shots directory " + file + "/shots: "},
      {{"--shots", taken}, "cannot write the shot " + taken + "/0002.png: "},
      {{"--trace", file + "/trace.txt"}, "cannot write the trace " + file + "/trace.txt: "},
  };
  if (fs::exists("/dev/full"))
    cases.push_back({{"--trace", "/dev/full"}, "cannot write the trace /dev/full: "});
  for (Case& c : cases) {
    c.args.insert(c.args.end(), {"--keys", kFullRun});
    const Outcome run = record(c.args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
  // The run stopped at the shot that failed.
  EXPECT_TRUE(fs::exists(dir_ / "taken" / "0001.png"));
  EXPECT_FALSE(fs::exists(dir_ / "taken" / "0003.png"));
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
  const auto shots = shots_in(dir_ / "shots");
  const auto held = held_pictures(*gif, kHoldSeconds * 100);
  ASSERT_EQ(shots.size(), 17u);
  ASSERT_EQ(held.size(), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i)
    EXPECT_EQ(kikaku_test::differing_pixels(held[i], shots[i]), 0) << "shot " << i + 1;

  // The lesson's virtual time (a microsecond for each event service) and the holds.
  long long services = 0;
  for (const std::string& line : lines_of(read_file(dir_ / "trace.txt"))) {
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
  EXPECT_EQ(run.err, "keys ran out at the continue menu\n");
  const auto gif = kikaku_test::read_gif(dir_ / "run.gif");
  ASSERT_TRUE(gif);
  const auto shots = shots_in(dir_ / "shots");
  const auto held = held_pictures(*gif, kHoldSeconds * 100);
  ASSERT_EQ(shots.size(), 4u);
  ASSERT_EQ(held.size(), shots.size());
  EXPECT_EQ(kikaku_test::differing_pixels(held.back(), shots.back()), 0);
  EXPECT_EQ(gifs_under(dir_), std::vector<fs::path>{dir_ / "run.gif"});
}

TEST_F(Recorder, AGifThatCannotBeWrittenEndsTheRunWithStatus1AndLeavesNoFile) {
  std::ofstream(dir_ / "file") << "x";
  fs::create_directories(dir_ / "taken.gif");
  fs::create_directories(dir_ / "shots" / "0002.png");  // the second shot cannot be a file
  struct Case {
    std::string gif;
    std::vector<std::string> more;
    std::string message;  // how standard error starts
  };
  const std::string dir = dir_.string();
  const std::vector<Case> cases{
      {dir + "/missing/run.gif", {}, "cannot write the GIF " + dir + "/missing/run.gif: "},
      {dir + "/file/run.gif", {}, "cannot write the GIF " + dir + "/file/run.gif: "},
      // Found when the GIF is complete: here, where the keys run out.
      {dir + "/taken.gif", {"--keys", ""}, "cannot write the GIF " + dir + "/taken.gif: "},
      {dir + "/run.gif", {"--shots", dir + "/shots"}, "cannot write the shot "},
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

TEST_P(RecorderHold, IsRefusedWithTheUsageAndStatus2AndNothingWritten) {
  std::vector<std::string> args;
  if (GetParam().gif) args = {"--gif", (dir_ / "run.gif").string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = record(args);
  EXPECT_EQ(run.status, 2);
  const auto lines = lines_of(run.err);
  ASSERT_GE(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0], GetParam().message);
  EXPECT_EQ(lines[1].rfind("usage: kikaku-record ", 0), 0u) << run.err;
  EXPECT_EQ(gifs_under(dir_), std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderHold,
    testing::Values(
        BadHold{{"--hold", "-1"}, "--hold needs seconds from 0 to 3600, not \"-1\""},
        BadHold{{"--hold", "3600.5"}, "--hold needs seconds from 0 to 3600, not \"3600.5\""},
        BadHold{{"--hold", "soon"}, "--hold needs seconds from 0 to 3600, not \"soon\""},
        BadHold{{"--hold", "2s"}, "--hold needs seconds from 0 to 3600, not \"2s\""},
        BadHold{{"--hold", "nan"}, "--hold needs seconds from 0 to 3600, not \"nan\""},
        BadHold{{"--hold", ""}, "--hold needs seconds from 0 to 3600, not \"\""},
        BadHold{{"--hold"}, "--hold needs a value"},
        BadHold{{"--hold", "1"}, "--hold needs --gif", false}));

TEST_F(Recorder, KeysLeftWhenTheProgramEndsAreIgnored) {
  const Outcome run = record({"--keys", std::string(kFullRun) + " x [y] <CR>"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
