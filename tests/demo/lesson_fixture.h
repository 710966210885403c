#pragma once
// A lesson on a runtime with no keys, its operations traced, for testing one routine at a
// time on a sheet the test sets.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "demo/lesson.h"
#include "support/scripted_frontend.h"

namespace kikaku_test {

struct SheetSize {
  float W, H, YK;
};
// The four sheets of a run, with the top edge each is shown at.
inline constexpr std::array<SheetSize, 4> kSheets{
    {{420, 297, 80}, {297, 210, 167}, {210, 148.5F, 228.5F}, {148.5F, 105, 272}}};

// A segment or rectangle as the lesson passed it.
struct Drawn {
  float x1, y1, x2, y2;
  int op, colour, shape;
  bool operator==(const Drawn&) const = default;
};

inline Drawn drawn(const LineTracer::Op& op) {
  return {op.number(0), op.number(1), op.number(2), op.number(3),
          op.whole(4),  op.whole(5),  op.whole(6)};
}

inline std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "(" << d.x1 << ", " << d.y1 << ")-(" << d.x2 << ", " << d.y2 << ") op " << d.op
             << " colour " << d.colour << " shape " << d.shape;
}

class LessonFixture : public testing::Test {
 protected:
  void set_sheet(const SheetSize& sheet) {
    lesson.state().W = sheet.W;
    lesson.state().H = sheet.H;
    lesson.state().YK = sheet.YK;
  }
  // Pauses run since the last call.
  std::uint64_t pauses() {
    const std::uint64_t services = runtime.clock().services() - services_seen_;
    services_seen_ = runtime.clock().services();
    EXPECT_EQ(services % 100001, 0U) << "a pause was cut short";
    return services / 100001;
  }
  // From now on every segment or rectangle the lesson draws is kept in `lines`.
  void record_lines() {
    tracer.on_op = [this](const LineTracer::Op& op) {
      if (op.name == "line") lines.push_back(drawn(op));
    };
  }
  const demo::SheetState& s() { return lesson.state(); }
  const screen::Framebuffer& drawing() { return runtime.screen().drawing(); }

  ScriptedFrontend frontend;
  LineTracer tracer;
  screen::Runtime runtime{frontend, &tracer};
  demo::Lesson lesson{runtime};
  std::vector<Drawn> lines;

 private:
  std::uint64_t services_seen_ = 0;
};

}  // namespace kikaku_test
