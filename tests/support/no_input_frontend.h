#pragma once
// A frontend with no input and no display, for running the runtime's drawing and text alone:
// any read ends the run as a recorder out of keys would.

#include "screen/frontend.h"
#include "screen/program_exit.h"

namespace kikaku_test {

class NoInputFrontend final : public screen::Frontend {
 public:
  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink&, const screen::ReadInfo&) override {
    throw screen::ProgramExit{3, "no keys"};
  }
  void present(const screen::FrameUpdate&) override {}
};

}  // namespace kikaku_test
