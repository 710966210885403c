// Where the program is in its course of steps when the page tells a message: the read's step,
// and the step it came from, forgotten after a jump.

#include "screen/web/step_trail.h"

#include <gtest/gtest.h>

namespace screen::web {
namespace {

using Place = StepTrail::Place;

TEST(StepTrail, FollowsTheCourseAndForgetsWhereItCameFromAfterAJump) {
  StepTrail trail;
  EXPECT_EQ(trail.running(), (Place{"", ""})) << "a run's start";
  EXPECT_EQ(trail.read_started("A3-turn", false), (Place{"A3-turn", ""}));
  EXPECT_EQ(trail.read_started("A3-menu", false), (Place{"A3-menu", "A3-turn"}));
  EXPECT_EQ(trail.running(), (Place{"", "A3-menu"})) << "the next sheet's halving";
  EXPECT_EQ(trail.read_started("final", false), (Place{"final", "A3-menu"}));
  EXPECT_EQ(trail.read_started("final", false), (Place{"final", "A3-menu"})) << "asked again";
  EXPECT_EQ(trail.read_started("A5-slide", true), (Place{"A5-slide", ""})) << "a jump";
  EXPECT_EQ(trail.read_started("A5-slide", true), (Place{"A5-slide", ""})) << "Back to itself";
  EXPECT_EQ(trail.read_started("A5-enlarge", false), (Place{"A5-enlarge", "A5-slide"}));
}

}  // namespace
}  // namespace screen::web
