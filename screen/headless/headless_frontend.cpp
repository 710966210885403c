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

void HeadlessFrontend::read_started(const ReadInfo& read, const Screen& screen) {
  if (shots_ && read.kind != ReadInfo::Kind::Pause) shots_->take(screen);
}

void HeadlessFrontend::program_ended(const Screen& screen) {
  if (shots_) shots_->take(screen);
}

}  // namespace screen::headless
