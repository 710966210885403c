// Back (<C-Left>) and Skip (<C-Right>) in the recorder's key scripts: every shot of a script
// that uses them must be the shot a plain run takes at the same read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/gif_animation.h"
#include "support/key_description.h"
#include "support/png_image.h"
#include "support/process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The plain run whose shots the cases name: 1 to 3 the waits of A3, 4 its menu, ... 16 the
// final menu, 17 the end.
constexpr const char* kFullRun = "a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 2<CR>";

struct Outcome {
  int status = -1;
  std::string err;
};

Outcome record(const std::vector<std::string>& args, const fs::path& err) {
  std::vector<std::string> argv{KIKAKU_RECORD};
  argv.insert(argv.end(), args.begin(), args.end());
  Outcome run;
  run.status = kikaku_test::wait_for(kikaku_test::spawn(argv, "/dev/null", err));
  run.err = kikaku_test::file_text(err);
  return run;
}

// Two whole lessons, the final menu answered with 1 each time.
const std::string kTwoLessons =
    "a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c "
    "1<CR> ";

// The shots of two whole lessons, then `more`.
std::vector<int> with_two_lessons(std::vector<int> more) {
  std::vector<int> shots;
  for (int lesson = 0; lesson < 2; ++lesson)
    for (int shot = 1; shot <= 16; ++shot) shots.push_back(shot);
  shots.insert(shots.end(), more.begin(), more.end());
  return shots;
}

struct Case {
  const char* name;
  std::string keys;
  std::vector<int> shots;  // the plain run's shot at each read the script reaches
  int status = 3;          // 3: the keys run out at the last read
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.keys;
}

class RecorderSteps : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    // Each case may run in a process of its own, at the same time as the others.
    scratch_ = new kikaku_test::ScratchDir("recorder-steps-");
    root_ = scratch_->path();
    const Outcome plain =
        record({"--keys", kFullRun, "--shots", (root_ / "plain").string()}, root_ / "plain.err");
    ASSERT_EQ(plain.status, 0) << plain.err;
    plain_ = new std::vector<kikaku_test::RgbImage>(kikaku_test::shots_in(root_ / "plain"));
    ASSERT_EQ(plain_->size(), 17u);
  }
  static void TearDownTestSuite() {
    delete plain_;
    plain_ = nullptr;
    delete scratch_;
    scratch_ = nullptr;
  }

  static kikaku_test::ScratchDir* scratch_;
  static fs::path root_;
  static std::vector<kikaku_test::RgbImage>* plain_;
};

kikaku_test::ScratchDir* RecorderSteps::scratch_ = nullptr;
fs::path RecorderSteps::root_;
std::vector<kikaku_test::RgbImage>* RecorderSteps::plain_ = nullptr;

TEST_P(RecorderSteps, ShowsAtEveryReadThePlainRunsShotOfThatRead) {
  const Case& c = GetParam();
  ASSERT_NE(plain_, nullptr);
  const fs::path dir = root_ / kikaku_test::test_name(c.name);
  const Outcome run =
      record({"--keys", c.keys, "--shots", dir.string()}, root_ / (std::string(c.name) + ".err"));
  EXPECT_EQ(run.status, c.status) << run.err;
  const auto shots = kikaku_test::shots_in(dir);
  ASSERT_EQ(shots.size(), c.shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const auto expected = static_cast<std::size_t>(c.shots[i] - 1);
    EXPECT_EQ(kikaku_test::differing_pixels(shots[i], (*plain_)[expected]), 0)
        << "shot " << i + 1 << " is not the plain run's shot " << c.shots[i];
  }
}

// The GIF of a run with Back and Skip shows what the frontend was shown: time never goes
// back, and every read is held as its shot shows it.
TEST_F(RecorderSteps, AGifHoldsEveryReadOfARunWithBackAndSkipAsItsShotShowsIt) {
  const fs::path dir = root_ / "gif";
  const Outcome run = record({"--keys", "a b <C-Left> b [<C-Right>] c", "--gif",
                              (dir / "run.gif").string(), "--hold", "3", "--shots", dir.string()},
                             root_ / "gif.err");
  EXPECT_EQ(run.status, 3) << run.err;
  const auto gif = kikaku_test::read_gif(dir / "run.gif");
  ASSERT_TRUE(gif);
  std::vector<kikaku_test::RgbImage> held;
  gif->play([&](const kikaku_test::GifFrame& frame, const kikaku_test::RgbImage& picture) {
    EXPECT_LT(frame.delay, 400) << "a picture held longer than a read";
    if (frame.delay >= 300) held.push_back(picture);
  });
  const auto shots = kikaku_test::shots_in(dir);
  ASSERT_EQ(shots.size(), 6u);
  ASSERT_EQ(held.size(), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i)
    EXPECT_EQ(kikaku_test::differing_pixels(held[i], shots[i]), 0) << "shot " << i + 1;
}

// <S-Left> and <S-Right> in key scripts: each frame stepped to has a shot of its own,
// numbered with the reads' and named by its place in its animation, and shows what stepping
// on from the animation's start showed at that place; the reads' shots stay the plain run's.
TEST_F(RecorderSteps, FrameKeysShootTheFramesTheyShowAtTheirPlaces) {
  const auto shoot = [&](const std::string& name, const std::string& keys) {
    const fs::path dir = root_ / name;
    EXPECT_EQ(record({"--keys", keys, "--shots", dir.string()}, root_ / (name + ".err")).status, 3)
        << kikaku_test::file_text(root_ / (name + ".err"));
    return dir;
  };
  const auto shot = [](const fs::path& dir, const std::string& name) {
    auto image = kikaku_test::read_png(dir / name);
    EXPECT_TRUE(image) << "no shot " << name;
    return image.value_or(kikaku_test::RgbImage{});
  };
  // The turning's first frames, stepped on from its start.
  const fs::path on = shoot("frames-on", "a [<S-Right>] <S-Right> <S-Right>");
  EXPECT_EQ(kikaku_test::names_in(on),
            (std::vector<std::string>{"0001.png", "0002-frame-01.png", "0003-frame-02.png",
                                      "0004-frame-03.png"}));
  // Back inside the turning, to its first frame and to the read before it.
  const fs::path back =
      shoot("frames-back", "a [<S-Right>] <S-Right> <S-Right> <S-Left> <S-Left> <S-Left>");
  EXPECT_EQ(kikaku_test::names_in(back),
            (std::vector<std::string>{"0001.png", "0002-frame-01.png", "0003-frame-02.png",
                                      "0004-frame-03.png", "0005-frame-02.png", "0006-frame-01.png",
                                      "0007.png"}));
  EXPECT_EQ(
      kikaku_test::differing_pixels(shot(back, "0005-frame-02.png"), shot(on, "0003-frame-02.png")),
      0);
  EXPECT_EQ(
      kikaku_test::differing_pixels(shot(back, "0006-frame-01.png"), shot(on, "0002-frame-01.png")),
      0);
  EXPECT_EQ(kikaku_test::differing_pixels(shot(back, "0007.png"), (*plain_)[0]), 0);
  // At a menu a frame on does nothing; a frame back shows the enlarging's last frame, and
  // Pause goes on from it to the menu again.
  const fs::path menu = shoot("frames-menu", "a b c <S-Right> <S-Left> <Pause>");
  const auto names = kikaku_test::names_in(menu);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_TRUE(names[4].starts_with("0005-frame-")) << names[4];
  EXPECT_EQ(names[5], "0006.png");
  EXPECT_EQ(kikaku_test::differing_pixels(shot(menu, "0006.png"), (*plain_)[3]), 0);
}

// The lines of a trace from the one before the last that is `from` on; none without it.
std::vector<std::string> trace_from(const std::string& trace, const std::string& from) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = trace.find('\n', begin)) != std::string::npos; begin = end + 1)
    lines.push_back(trace.substr(begin, end - begin));
  const auto at = std::find(lines.rbegin(), lines.rend(), from);
  if (at == lines.rend() || at + 1 == lines.rend()) return {};
  return std::vector<std::string>(at.base() - 2, lines.end());
}

// After a Back the trace goes on from the read reached exactly as a plain run's trace goes
// on from it: the operations the replay repeated, and their services, are not traced again,
// so the line before that read is still one of the run that Back left.
TEST_F(RecorderSteps, TheTraceAfterABackGoesOnAsAPlainRunsTraceFromTheReadReached) {
  struct TraceCase {
    const char* name;
    std::string keys, plain;
  };
  const std::string read = "input 1 -> \"b\"";  // the read Back reaches, answered
  const TraceCase cases[] = {
      {"at a read", "a b <C-Left> b c", "a b c"},
      {"during an animation", "a b [<C-Left>] b c", "a b c"},
      {"in a lesson started again", kTwoLessons + "a b [<C-Left>] b c", kTwoLessons + "a b c"},
  };
  for (const TraceCase& c : cases) {
    const fs::path back = root_ / "back.trace", plain = root_ / "plain.trace";
    EXPECT_EQ(record({"--keys", c.keys, "--trace", back.string()}, root_ / "trace.err").status, 3);
    EXPECT_EQ(record({"--keys", c.plain, "--trace", plain.string()}, root_ / "trace.err").status,
              3);
    const auto want = trace_from(kikaku_test::file_text(plain), read);
    const auto got = trace_from(kikaku_test::file_text(back), read);
    ASSERT_FALSE(want.empty()) << c.name;
    ASSERT_EQ(got.size(), want.size()) << c.name;
    EXPECT_NE(got[0].substr(0, 12), "check_events") << c.name << ": " << got[0];
    EXPECT_TRUE(std::equal(got.begin() + 1, got.end(), want.begin() + 1)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RecorderSteps,
    testing::Values(
        Case{"Back at a key wait", "a b <C-Left>", {1, 2, 3, 2}},
        Case{"Back at the first read starts the program again", "<C-Left>", {1, 1}},
        Case{"Back during an animation", "a [<C-Left>]", {1, 1}},
        Case{
            "Back at a menu drops the half typed answer", "a b c 1 <C-Left> c", {1, 2, 3, 4, 3, 4}},
        Case{"Back twice in a row", "a b c <C-Left> <C-Left>", {1, 2, 3, 4, 3, 2}},
        Case{"Back twice during an animation", "a b [<C-Left> <C-Left>]", {1, 2, 1}},
        Case{"Back during an animation then at its read", "a b [<C-Left>] <C-Left>", {1, 2, 2, 1}},
        Case{"Back during an animation, an answer, and Back during the next",
             "a b [<C-Left>] b [<C-Left>]",
             {1, 2, 2, 2}},
        Case{"Back with keys pending", "a [x y <C-Left>] a", {1, 1, 2}},
        Case{"Back during the title", "[<C-Left>] a", {1, 2}},
        Case{"Skip during the title", "[<C-Right>] a", {1, 2}},
        Case{"Skip at a key wait", "<C-Right> b", {1, 2, 3}},
        Case{"Skip during an animation", "a [<C-Right>] b", {1, 2, 3}},
        Case{"Skip with keys pending", "a [x y <C-Right>]", {1, 2}},
        Case{"Skip at a menu does nothing", "a b c <C-Right> 1<CR>", {1, 2, 3, 4, 5}},
        Case{"Skip then Back", "a <C-Right> <C-Left>", {1, 2, 3, 2}},
        Case{"Back and Skip in a whole run",
             "a <C-Right> <C-Left> b c 1<CR> [<C-Right>] a b c 1<CR> a b c 1<CR> a b c 2<CR>",
             {1, 2, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
             0},
        Case{"Back from the lesson started again to the final menu",
             "a b c 1<CR> a b c 1<CR> a b c 1<CR> a b c 1<CR> <C-Left> 2<CR>",
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 16, 17},
             0},
        // The lesson started again twice: Back reaches into the lesson before, to its first
        // read, and from there starts the program again.
        Case{"Back through the lesson before in the third",
             kTwoLessons +
                 "<C-Left> <C-Left> <C-Left> <C-Left> <C-Left> <C-Left> <C-Left> <C-Left> "
                 "<C-Left> <C-Left> <C-Left> <C-Left> <C-Left> <C-Left> <C-Left> <C-Left> "
                 "<C-Left> a",
             with_two_lessons({1, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 2})},
        Case{"Back during an animation, an answer, and Back during the next, in the third lesson",
             kTwoLessons + "a b [<C-Left>] b [<C-Left>]", with_two_lessons({1, 2, 2, 2})}),
    [](const testing::TestParamInfo<Case>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

}  // namespace
