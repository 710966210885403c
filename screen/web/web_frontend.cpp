#include "web_frontend.h"

#include <chrono>
#include <string>
#include <utility>

#include "page.h"
#include "screen/frame_place.h"
#include "screen/glyph_notice.h"
#include "screen/program_exit.h"

namespace screen::web {
namespace {

// The page names each character without a glyph once for as long as it is open: over every
// run, a new lesson and another language included.
GlyphNotice& page_glyph_notice() {
  static GlyphNotice notice;
  return notice;
}

}  // namespace

WebFrontend::WebFrontend(PageGuide guide)
    : guide_(std::move(guide)), message_line_(guide_.message_start), timeline_(guide_.timeline) {
  page::connect(&events_);
  if (timeline_) tell_timeline();
}

void WebFrontend::tell_timeline() {
  std::string steps;
  const Timeline& timeline = *timeline_;
  for (std::size_t i = 0; i < timeline.steps().size(); ++i) {
    const std::string& step = timeline.steps()[i];
    steps += step + '\t' + std::to_string(timeline.step_moment(i)) + '\t' +
             (guide_.step_words ? guide_.step_words(step) : step) + '\n';
  }
  page::timeline(timeline.size(), steps);
}

void WebFrontend::measure_timeline_if_due() {
  if (timeline_ || !guide_.measure_timeline || !presented_ ||
      time_.yields() == yields_at_first_picture_)
    return;
  timeline_ = guide_.measure_timeline();
  if (!timeline_) return;
  tell_timeline();
  show_moment(shown_step_, shown_frame_);
}

WebFrontend::~WebFrontend() {
  page::connect(nullptr);
}

void WebFrontend::poll(InputSink& sink) {
  tell_untold();
  // Until its first picture the program keeps the browser, whose turn would run the page's
  // other work first.
  if (presented_) time_.yield_if_overdue();
  measure_timeline_if_due();
  leave_if_language_chosen();
  events_.deliver(sink, std::nullopt);
}

void WebFrontend::leave_if_language_chosen() {
  if (!events_.language_chosen()) return;
  left_for_language_ = true;
  throw ProgramExit{};
}

void WebFrontend::begin_wait(const ReadInfo& read) {
  tell_untold();
  // What the read asks is on the canvas before it waits.
  page::draw_now();
  // The timeline is measured before the wait rather than after it, which would delay the
  // answer to the key that ends it; the picture is shown first.
  if (presented_ && !timeline_ && time_.yields() == yields_at_first_picture_) {
    page::sleep(0);
    time_.yielded();
  }
  measure_timeline_if_due();
  page::waiting(read.kind == ReadInfo::Kind::Pause, read.kind == ReadInfo::Kind::Line);
}

void WebFrontend::end_wait() {
  time_.yielded();
  page::running();
}

void WebFrontend::wait(InputSink& sink, const ReadInfo& read) {
  begin_wait(read);
  // A press on the picture that means nothing at this read leaves it waiting.
  do {
    while (events_.empty()) {
      page::wait_for_input();
      leave_if_language_chosen();
    }
  } while (!events_.deliver(sink, read.kind));
  end_wait();
}

bool WebFrontend::wait_for(InputSink& sink, const ReadInfo& read, double real_seconds) {
  begin_wait(read);
  const auto deadline = time_.now() + std::chrono::duration_cast<TimeSource::Clock::duration>(
                                          std::chrono::duration<double>(real_seconds));
  bool delivered = false;
  while (!delivered) {
    const std::chrono::duration<double, std::milli> left = deadline - time_.now();
    if (events_.empty() && left.count() <= 0) break;
    if (events_.empty()) page::wait_for_input(left.count());
    leave_if_language_chosen();
    delivered = !events_.empty() && events_.deliver(sink, read.kind);
  }
  end_wait();
  return delivered;
}

void WebFrontend::present(const FrameUpdate& update) {
  // The runtime keeps the frame in place until its next present, so the page draws from it.
  page::frame_ready(update.frame.rgba.data(), update.changed, update.input_cell);
  if (!presented_) yields_at_first_picture_ = time_.yields();
  presented_ = true;
  shown_step_ = update.position.step;
  shown_frame_ = update.position.frame;
  show_moment(update.position.step, update.position.frame);
  if (update.text == nullptr) return;
  if (const std::string notice = page_glyph_notice().take(update.missing_glyphs); !notice.empty()) {
    page::missing_glyphs(notice);
  }
  if (auto message = message_line_.changed(*update.text)) {
    tell_untold();
    untold_ = std::move(message);
  }
}

void WebFrontend::show_moment(std::string_view step, std::size_t frame) {
  if (!timeline_) return;
  const auto moment = timeline_->moment_of(step, frame);
  if (!moment || moment == moment_) return;
  moment_ = moment;
  page::timeline_at(*moment);
}

void WebFrontend::tell(const std::string& message, const StepTrail::Place& place) {
  const std::string other = guide_.english ? guide_.english(message) : std::string();
  const bool first = guide_.source_language;
  page::message(first ? message : other, first ? other : message,
                guide_.describe ? guide_.describe(message, place.at, place.from) : Description{});
}

void WebFrontend::tell_untold() {
  if (untold_) tell(*untold_, trail_.running());
  untold_.reset();
}

void WebFrontend::read_started(const ReadInfo& read) {
  step_ = read.step;
  const StepTrail::Place place = trail_.read_started(read.step, events_.take_jump());
  if (auto again = message_line_.read_started(read.kind == ReadInfo::Kind::Line)) {
    untold_ = std::move(again);
  }
  if (untold_) tell(*untold_, place);
  untold_.reset();
  page::read_started(read.input_cell.column, read.input_cell.row, read.step);
  show_moment(read.step, 0);
  std::string list;
  if (read.kind == ReadInfo::Kind::Line && guide_.answers) {
    for (const Answer& answer : guide_.answers(read.prompt)) {
      list += answer.text + '\t' + answer.japanese + '\t' + answer.english + '\n';
    }
  }
  page::answers(list);
}

void WebFrontend::program_ended(const Frame& /*last*/, double /*virtual_seconds*/) {
  // The last present() handed the page this frame and what changed in it.
  tell_untold();
  page::draw_now();
  page::ended();
}

void WebFrontend::show_pace(bool paused, double pace) {
  pace_ = pace;
  page::show_pace(paused, pace);
}

void WebFrontend::show_frame(const FramePosition& position) {
  page::show_frame(position.step, frame_place(position), position.frame, position.frames);
}

void WebFrontend::show_autoplay(bool on) {
  autoplay_ = on;
  page::autoplay(on);
}

void WebFrontend::begin_with(const PageEvents::Restart& restart) {
  // A new session runs unpaused at its pace, whatever the one before it was at.
  pace_ = restart.pace;
  page::show_pace(false, restart.pace);
  // Where this run is bound for, until its first read says where it is: a language chosen
  // again before then starts the next run there too.
  step_ = restart.step;
  autoplay_ = restart.autoplay;
  if (!restart.step.empty()) events_.go_to_step(restart.step);
  if (restart.autoplay) events_.set_autoplay(true);
  if (restart.moment) events_.go_to_moment(*restart.moment);
}

PageEvents::Restart WebFrontend::wait_for_restart() {
  for (;;) {
    if (auto restart = events_.take_restart()) return *restart;
    // After the end, another language shows the lesson's last read again in it.
    if (events_.language_chosen()) return resume_point();
    page::wait_for_input();
  }
}

void WebFrontend::fail(const char* message) {
  page::failed(message);
}

}  // namespace screen::web
