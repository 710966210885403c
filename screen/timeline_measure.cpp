#include "timeline_measure.h"

#include "program_exit.h"
#include "session.h"

namespace screen {
namespace {

// Shows nothing and ends the run at its first wait: the last step's read, where a quiet run
// along the steps becomes live.
class EndAtFirstWait final : public Frontend {
 public:
  void poll(InputSink& /*sink*/) override {}
  void wait(InputSink& /*sink*/, const ReadInfo& read) override {
    reached_ = read.kind != ReadInfo::Kind::Pause;
    throw ProgramExit{0, {}};
  }
  void present(const FrameUpdate& /*update*/) override {}
  bool reached() const { return reached_; }

 private:
  bool reached_ = false;
};

}  // namespace

Timeline measure_timeline(const StepGuide& guide, const TimelineProgram& program) {
  if (guide.steps.empty()) throw ProgramExit{1, "the program names no steps"};
  Session session({.guide = guide, .start_step = guide.steps.back(), .autoplay = false});
  session.state().log_frames = true;
  EndAtFirstWait frontend;
  const ProgramExit exit = session.run(frontend, nullptr, program);
  const Journal& journal = session.state().journal();
  if (!frontend.reached() || journal.reads().empty() ||
      journal.reads().back().step != guide.steps.back())
    throw ProgramExit{
        1, exit.message.empty() ? "the steps' path does not reach its end" : exit.message};
  return Timeline(journal, session.state().frames_seen, guide.first_step_starts_afresh);
}

}  // namespace screen
