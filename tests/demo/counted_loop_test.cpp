#include <gtest/gtest.h>

#include <vector>

#include "demo/arithmetic.h"

namespace demo {
namespace {

std::vector<float> run(float start, float limit, float step, float& counter) {
  std::vector<float> values;
  counted_loop(counter, start, limit, step, [&] { values.push_back(counter); });
  return values;
}

TEST(CountedLoop, RunsTheBodyAtLeastOnceAndStopsPastTheLimit) {
  struct Case {
    float start, limit, step;
    std::vector<float> values;
    float after;
  };
  for (const Case& c :
       {Case{-2, 2, 1, {-2, -1, 0, 1, 2}, 3},
        Case{85, 0, -5, {85, 80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 0}, -5},
        Case{5, 1, 1, {5}, 6}, Case{1, 5, -1, {1}, 0},
        Case{10, 74.25F, 10, {10, 20, 30, 40, 50, 60, 70}, 80}}) {
    float counter = 0;
    const auto values = run(c.start, c.limit, c.step, counter);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(counter, c.after);
  }
}

TEST(CountedLoop, TheLimitIsEvaluatedOnce) {
  float counter = 0;
  float limit = 3;
  int passes = 0;
  counted_loop(counter, 1, limit, 1, [&] {
    ++passes;
    limit = 100;  // too late: the loop took its limit at the start
  });
  EXPECT_EQ(passes, 3);
}

TEST(CountedLoop, ASinglePrecisionCounterIsRoundedAfterEveryStep) {
  // 1.014 + 8 x 0.05 in single precision is 1.4139997, which does not pass 1.414: nine passes.
  // The same sum in double precision passes 1.414 after eight.
  float counter = 0;
  const auto values = run(1.014F, 1.414F, 0.05F, counter);
  ASSERT_EQ(values.size(), 9U);
  EXPECT_EQ(values.back(), 1.4139997F);
  EXPECT_EQ(counter, 1.4639996F);
}

}  // namespace
}  // namespace demo
