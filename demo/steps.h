#pragma once
// The lesson's steps, as the runtime's guide (screen/step_guide.h) names them: its reads. On
// the path where every menu goes on there are 16: the three waits of each sheet, "A3-turn",
// "A3-slide", "A3-enlarge", the continue menu after it, "A3-menu", the same for A4 and A5,
// then "A6-turn", "A6-slide", "A6-enlarge" and the final menu, "final". Autoplay goes on at
// every menu: "1".

#include "screen/step_guide.h"

namespace demo {

screen::StepGuide step_guide();

}  // namespace demo
