// What crosses the boundary to a frontend: each present carries the whole frame, the
// rectangles that changed since the last one and, when it changed, the screen's text; the
// frame a frontend last got is the screen itself at every read.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/runtime.h"
#include "screen/screen.h"
#include "support/scripted_frontend.h"

namespace screen {
namespace {

using kikaku_test::ScriptedFrontend;

std::unique_ptr<Frame> composed(const Runtime& rt) {
  auto frame = std::make_unique<Frame>();
  rt.screen().compose(*frame);
  return frame;
}

// Keeps a copy of every frame presented, with what came with it, and counts the waits at
// which the frame last presented was not the screen (given `runtime`).
class RecordingFrontend final : public ScriptedFrontend {
 public:
  using ScriptedFrontend::ScriptedFrontend;
  void wait(InputSink& sink, const ReadInfo& read) override {
    if (runtime != nullptr &&
        (presented.empty() || presented.back().frame->rgba != composed(*runtime)->rgba)) {
      ++stale_waits;
    }
    ScriptedFrontend::wait(sink, read);
  }
  struct Presented {
    std::unique_ptr<Frame> frame;
    double virtual_seconds;
    std::vector<Rect> changed;
    std::optional<std::string> text;
    CellPosition input_cell;
  };
  void present(const FrameUpdate& update) override {
    ScriptedFrontend::present(update);
    presented.push_back({std::make_unique<Frame>(update.frame),
                         update.virtual_seconds,
                         {update.changed.begin(), update.changed.end()},
                         update.text ? std::optional<std::string>(*update.text) : std::nullopt,
                         update.input_cell});
  }
  std::vector<Presented> presented;
  const Runtime* runtime = nullptr;
  int stale_waits = 0;
};

bool inside(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects) {
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

// Pixels that differ between two frames outside the rectangles said to have changed.
int differences_outside(const Frame& before, const Frame& after, const std::vector<Rect>& rects) {
  int outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto at = static_cast<std::size_t>(y * Frame::kPitch + x * Frame::kBytesPerPixel);
      const bool differs = std::memcmp(&before.rgba[at], &after.rgba[at], 4) != 0;
      outside += differs && !inside(rects, x, y);
    }
  }
  return outside;
}

TEST(FrameBoundary, TheFirstPresentCarriesEverythingAndLaterOnesWhatChanged) {
  RecordingFrontend frontend({"a", "b"});
  Runtime rt(frontend);
  rt.line(0, 0, 639, 399, 0, 15, 2, 15, 0);
  rt.input(1);
  ASSERT_EQ(frontend.presented.size(), 1U);
  EXPECT_EQ(frontend.presented[0].changed, (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
  EXPECT_EQ(frontend.presented[0].text, std::string(25, '\n'));

  rt.line(100, 20, 110, 20, 0, 5, 0, 0, -1);  // a short segment: two cells of row 1
  rt.input(1);
  ASSERT_EQ(frontend.presented.size(), 2U);
  EXPECT_EQ(frontend.presented[1].changed, (std::vector<Rect>{{96, 16, 16, 16}}));
  EXPECT_FALSE(frontend.presented[1].text) << "the text did not change";
}

TEST(FrameBoundary, TheTextGoesWithAFrameWhoseTextChanged) {
  RecordingFrontend frontend({"a", "b", "c"});
  Runtime rt(frontend);
  rt.input(1);
  rt.locate(30, 2);
  rt.print("\x97\x70\x8E\x86", 0);  // 用紙
  rt.input(1);
  std::string expected(25, '\n');
  expected.insert(2, std::string(30, ' ') + "用紙");
  ASSERT_EQ(frontend.presented.size(), 2U);
  EXPECT_EQ(frontend.presented[1].text, expected);
  EXPECT_EQ(frontend.presented[1].changed, (std::vector<Rect>{{240, 32, 32, 16}}));

  // Written again the same, the text is the same: no text goes with the frame.
  rt.locate(30, 2);
  rt.print("\x97\x70\x8E\x86", 0);
  rt.line(0, 0, 0, 0, 0, 3, 0, 0, -1);
  rt.input(1);
  ASSERT_EQ(frontend.presented.size(), 3U);
  EXPECT_FALSE(frontend.presented[2].text);
}

TEST(FrameBoundary, EveryPresentedFrameIsTheScreenAndItsRectanglesCoverEveryChange) {
  // Drawing and text that touch cells in every way: exclusive-or, a double-byte character
  // whose half is overwritten, a caret that moves, a clear.
  struct Step {
    const char* what;
    void (*apply)(Runtime&);
  };
  const Step steps[] = {
      {"fill", [](Runtime& rt) { rt.line(0, 0, 639, 399, 0, 15, 2, 15, 0); }},
      {"outline", [](Runtime& rt) { rt.line(100, 80, 520, 377, 0, 5, 1, 0, -1); }},
      {"diagonal xor", [](Runtime& rt) { rt.line(98, 78, 522, 379, 4, 13, 0, 0, -1); }},
      {"text",
       [](Runtime& rt) {
         rt.locate(30, 2);
         rt.print("\x97\x70\x8E\x86\x82\xC5\x82\xB7", 0);
       }},
      {"half of a double-byte character",
       [](Runtime& rt) {
         rt.locate(31, 2);
         rt.print("x", 0);
       }},
      {"drawing under the text", [](Runtime& rt) { rt.line(230, 30, 300, 40, 0, 1, 2, 1, 0); }},
      {"a column through the text from inside a row of cells",
       [](Runtime& rt) { rt.line(244, 20, 244, 60, 0, 6, 0, 0, -1); }},
      {"diagonal xor again", [](Runtime& rt) { rt.line(98, 78, 522, 379, 4, 13, 0, 0, -1); }},
      {"clear", [](Runtime& rt) { rt.cls(); }},
  };
  std::vector<std::string> keys(std::size(steps) + 4, "z");
  keys.insert(keys.end(), {"1", "2", "\b", "\r"});
  RecordingFrontend frontend(keys);
  Runtime rt(frontend);
  frontend.runtime = &rt;
  for (const Step& step : steps) {
    step.apply(rt);
    rt.input(1);
    EXPECT_EQ(frontend.stale_waits, 0) << step.what;
  }
  rt.locate(10, 24);
  rt.input_line("?", kColumns);  // the caret moves with the echo: 1, 12, 1
  EXPECT_EQ(frontend.stale_waits, 0) << "line input";
  for (std::size_t i = 1; i < frontend.presented.size(); ++i) {
    EXPECT_EQ(differences_outside(*frontend.presented[i - 1].frame, *frontend.presented[i].frame,
                                  frontend.presented[i].changed),
              0)
        << "present " << i;
  }
}

TEST(FrameBoundary, ALongCountServicesAsManySingleServicesDo) {
  struct Counts {
    int polls, presents;
    std::uint64_t services;
    double seconds;
  };
  const auto run = [](bool at_once, std::uint64_t count) {
    RecordingFrontend frontend;
    Runtime rt(frontend);
    for (int pass = 0; pass < 3; ++pass) {
      rt.line(static_cast<float>(pass), 0, 10, 10, 0, 5, 0, 0, -1);
      if (at_once) {
        rt.check_events(count);
      } else {
        for (std::uint64_t i = 0; i < count; ++i) rt.check_events();
      }
    }
    return Counts{frontend.polls, frontend.presents, rt.clock().services(),
                  frontend.presented.back().virtual_seconds};
  };
  // The lesson's pause, and counts that end exactly on a frame point (the first is at
  // service 16667, the first at or after 1/60 s) or one short of it.
  for (const std::uint64_t count : {100001U, 16667U, 16666U, 33334U}) {
    const Counts one_by_one = run(false, count);
    const Counts at_once = run(true, count);
    EXPECT_EQ(at_once.polls, one_by_one.polls) << count;
    EXPECT_EQ(at_once.presents, one_by_one.presents) << count;
    EXPECT_EQ(at_once.services, 3 * count);
    EXPECT_EQ(one_by_one.services, 3 * count);
    EXPECT_DOUBLE_EQ(at_once.seconds, one_by_one.seconds) << count;
  }
}

TEST(FrameBoundary, TextRewrittenInAnotherColourOnlyIsAChange) {
  RecordingFrontend frontend({"a", "b"});
  Runtime rt(frontend);
  rt.locate(30, 2);
  rt.print("A", 0);
  rt.input(1);
  rt.color(4);
  rt.locate(30, 2);
  rt.print("A", 0);  // the same character: only its colour differs
  rt.input(1);
  ASSERT_EQ(frontend.presented.size(), 2U);
  EXPECT_EQ(frontend.presented[1].changed, (std::vector<Rect>{{240, 32, 8, 16}}));
  EXPECT_EQ(frontend.presented[1].frame->rgba, composed(rt)->rgba);
}

TEST(FrameBoundary, EveryFrameSaysWhereInputGoes) {
  RecordingFrontend frontend({"1", "2", "\b", "\r"});
  Runtime rt(frontend);
  rt.locate(10, 24);
  rt.input_line("?", kColumns);
  // The cursor after the prompt, then the caret with the echo: 12, 13, 12.
  std::vector<int> columns;
  for (const auto& presented : frontend.presented) {
    EXPECT_EQ(presented.input_cell.row, 24);
    columns.push_back(presented.input_cell.column);
  }
  EXPECT_EQ(columns, (std::vector<int>{11, 12, 13, 12}));
}

}  // namespace
}  // namespace screen
