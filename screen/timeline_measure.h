#pragma once
// Measures the lesson's timeline: the program is run once, quietly, answering every read as
// autoplay does, up to the last of its guide's steps; that run's journal and the moment of
// every frame it presented are the timeline's moments.

#include <functional>

#include "step_guide.h"
#include "timeline.h"

namespace screen {

class Runtime;

using TimelineProgram = std::function<void(Runtime&)>;

// Runs `program` quietly along the path of `guide`'s steps and keeps its moments. Throws
// ProgramExit when the program does not reach the last step.
Timeline measure_timeline(const StepGuide& guide, const TimelineProgram& program);

}  // namespace screen
