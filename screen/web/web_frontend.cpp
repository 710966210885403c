#include "web_frontend.h"

#include "page.h"
#include "screen/screen.h"

namespace screen::web {

WebFrontend::WebFrontend() : frame_(std::make_unique<Frame>()) {
  page::connect(&events_);
}

WebFrontend::~WebFrontend() {
  page::connect(nullptr);
}

void WebFrontend::poll(InputSink& sink) {
  time_.yield_if_overdue();
  events_.deliver(sink);
}

void WebFrontend::wait(InputSink& sink, const ReadInfo& read) {
  // What the read asks is on the canvas before it waits.
  page::draw_now();
  page::waiting(read.kind == ReadInfo::Kind::Pause);
  while (events_.empty()) page::wait_for_input();
  time_.yielded();
  page::running();
  events_.deliver(sink);
}

void WebFrontend::present(const Frame& frame) {
  *frame_ = frame;
  page::frame_ready(frame_->rgba.data());
}

void WebFrontend::read_started(const ReadInfo& /*read*/, const Screen& screen) {
  // A line input has its caret; a key wait has at least the cursor where text would go.
  const TextLayer::Position cell = screen.text().caret().value_or(screen.text().cursor());
  page::read_started(cell.column, cell.row);
}

void WebFrontend::program_ended(const Screen& screen) {
  screen.compose(*frame_);
  page::frame_ready(frame_->rgba.data());
  page::draw_now();
  page::ended();
}

void WebFrontend::show_pace(bool paused, double pace) {
  page::show_pace(paused, pace);
}

void WebFrontend::wait_for_restart() {
  while (!events_.take_enter()) page::wait_for_input();
}

void WebFrontend::fail(const char* message) {
  page::failed(message);
}

}  // namespace screen::web
