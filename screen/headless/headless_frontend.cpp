#include "headless_frontend.h"

#include <utility>

#include "screen/program_exit.h"

namespace screen::headless {

std::string describe_read(const ReadInfo& read) {
  switch (read.kind) {
    case ReadInfo::Kind::Keys:
      return "a key wait";
    case ReadInfo::Kind::Line:
      return "a line input";
    case ReadInfo::Kind::Pause:
      return "a pause";
  }
  return "a read";
}

HeadlessFrontend::HeadlessFrontend(Options options)
    : keys_(std::move(options.keys), options.realtime),
      describe_(std::move(options.describe)),
      realtime_(options.realtime) {
  if (options.shots) shots_.emplace(std::move(*options.shots));
}

void HeadlessFrontend::wait(InputSink& sink, const ReadInfo& read) {
  if (!keys_.next_for_read(sink)) throw ProgramExit{3, "keys ran out at " + describe_(read)};
}

void HeadlessFrontend::present(const FrameUpdate& update) {
  last_frame_ = &update.frame;
}

void HeadlessFrontend::read_started(const ReadInfo& read) {
  if (shots_ && last_frame_ != nullptr && read.kind != ReadInfo::Kind::Pause)
    shots_->take(*last_frame_);
}

void HeadlessFrontend::program_ended(const Frame& last, double /*virtual_seconds*/) {
  if (shots_) shots_->take(last);
}

}  // namespace screen::headless
