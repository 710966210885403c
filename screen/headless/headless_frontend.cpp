#include "headless_frontend.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "quoted_path.h"
#include "screen/native/stop_signals.h"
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
      gif_path_(std::move(options.gif)),
      hold_(options.hold),
      describe_(std::move(options.describe)),
      realtime_(options.realtime),
      notices_(options.notices) {
  // The shots' folder is made first, so that the GIF may go in it; the GIF's path is checked
  // before earlier shots go, so that a refused run removes none. (A folder that cannot be
  // made is the shot writer's error to report.)
  if (options.shots) {
    std::error_code ignored;
    std::filesystem::create_directories(*options.shots, ignored);
  }
  if (gif_path_) write_gif([this] { gif_.emplace(*gif_path_); });
  if (options.shots) shots_.emplace(std::move(*options.shots));
}

template <class Step>
void HeadlessFrontend::write_gif(Step step) {
  try {
    step();
  } catch (const GifError& error) {
    throw ProgramExit{1, "cannot write the GIF " + quoted_path(*gif_path_) + ": " + error.what()};
  }
}

void HeadlessFrontend::finish_gif(double virtual_seconds) {
  stop_if_signalled();
  write_gif([&] { gif_->finish(virtual_seconds + held_); });
  gif_.reset();
}

void HeadlessFrontend::poll(InputSink& sink) {
  stop_if_signalled();
  keys_.service(sink);
}

void HeadlessFrontend::wait(InputSink& sink, const ReadInfo& read) {
  stop_if_signalled();
  if (keys_.next_for_read(sink, read.kind == ReadInfo::Kind::Pause)) return;
  // The read's own hold is already counted; the GIF ends at the read's time.
  if (gif_) finish_gif(read.virtual_seconds);
  throw ProgramExit{3, "keys ran out at " + describe_(read)};
}

void HeadlessFrontend::present(const FrameUpdate& update) {
  last_frame_ = &update.frame;
  if (const std::string notice = glyph_notice_.take(update.missing_glyphs); !notice.empty()) {
    *notices_ << "kikaku-record: " << notice << '\n' << std::flush;
  }
  if (gif_)
    write_gif([&] { gif_->add(update.frame, update.changed, update.virtual_seconds + held_); });
}

void HeadlessFrontend::read_started(const ReadInfo& read) {
  if (read.kind == ReadInfo::Kind::Pause) return;
  if (shots_ && last_frame_ != nullptr) shots_->take(*last_frame_);
  held_ += hold_;
}

void HeadlessFrontend::show_frame(const FramePosition& position) {
  if (shots_ && position.stepped && last_frame_ != nullptr)
    shots_->take_frame(*last_frame_, position.frame);
}

void HeadlessFrontend::program_ended(const Frame& last, double virtual_seconds) {
  if (shots_) shots_->take(last);
  held_ += hold_;
  if (gif_) finish_gif(virtual_seconds);
}

}  // namespace screen::headless
