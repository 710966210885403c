#include "runtime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "cp932.h"
#include "line_editor.h"
#include "program_exit.h"
#include "rasterizer.h"
#include "tracer.h"

namespace screen {
namespace {

constexpr std::uint8_t colour_index(int colour) {
  return static_cast<std::uint8_t>(colour & 0x0F);
}

}  // namespace

Runtime::Runtime(Frontend& frontend, Tracer* tracer, SessionState* state)
    : frontend_(frontend),
      tracer_(tracer),
      clock_(frontend.time_source()),
      state_(state),
      frames_(state),
      steps_(state, clock_, keys_, frames_),
      frame_(std::make_unique<Frame>()) {
  // The frontend is polled at the very first event service, so that keys typed before the
  // program's first read reach the queue while the lesson is busy.
  clock_.stop_at_next_service();
  autoplay_shown_ = steps_.autoplay().on();
  frontend_.show_autoplay(autoplay_shown_);
}

// --- drawing and text ---------------------------------------------------------------------

void Runtime::window(float x1, float y1, float x2, float y2) {
  trace_op("window", x1, y1, x2, y2);
  mapping_.set(x1, y1, x2, y2);
}

void Runtime::cls() {
  trace_op("cls");
  screen_.drawing().fill(0);
  screen_.text().clear();
}

void Runtime::color(int foreground) {
  trace_op("color", foreground);
  screen_.text().set_colour(colour_index(foreground));
}

void Runtime::locate(int column, int row) {
  trace_op("locate", column, row);
  screen_.text().locate(column, row);
}

void Runtime::print(std::string_view text, int ending) {
  trace_op("print", TraceText{std::string(text), encoding_}, ending);
  write_text(text);
  if (ending == 2) screen_.text().new_line();
}

std::string Runtime::space(int count) {
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, ' ');
}

void Runtime::line(float x1, float y1, float x2, float y2, int op, int colour, int shape, int fill,
                   int pattern) {
  trace_op("line", x1, y1, x2, y2, op, colour, shape, fill, pattern);
  const auto a = mapping_.to_pixel(x1, y1);
  const auto b = mapping_.to_pixel(x2, y2);
  if (!a || !b || (op != 0 && op != 4)) return;
  const PixelOp pixel_op = op == 0 ? PixelOp::Overwrite : PixelOp::ExclusiveOr;
  switch (shape) {
    case 0:
      Rasterizer(screen_.drawing(), pixel_op, colour_index(colour)).segment(*a, *b);
      break;
    case 1:
      Rasterizer(screen_.drawing(), pixel_op, colour_index(colour)).rectangle_outline(*a, *b);
      break;
    case 2:
      Rasterizer(screen_.drawing(), pixel_op, colour_index(fill)).rectangle_filled(*a, *b);
      break;
    default:
      return;
  }
}

// --- keyboard ------------------------------------------------------------------------------

std::string Runtime::inkey() {
  steps_.input_call();
  trace_read("inkey");
  const auto key = keys_.pop();
  std::string result(key ? key->text() : std::string_view());
  trace_result(result);
  return result;
}

std::string Runtime::input(int count) {
  steps_.input_call();
  const std::string_view step = steps_.begin_read(ReadInfo::Kind::Keys, {});
  trace_read("input", count);
  const ReadInfo read{ReadInfo::Kind::Keys, count, {}, input_cell(), steps_.shown_seconds(), step};
  begin_read(read);
  std::string result;
  for (int i = 0; i < count; ++i) result += next_key(read).text();
  trace_result(result);
  return result;
}

std::string Runtime::input_line(std::string_view prompt, int end_column) {
  steps_.input_call();
  const std::string_view step = steps_.begin_read(ReadInfo::Kind::Line, prompt);
  trace_read("input_line", TraceText{std::string(prompt), encoding_});
  TextLayer& text = screen_.text();
  write_text(prompt);
  const TextLayer::Position start = text.cursor();
  // A prompt cut at the last row leaves no room at all.
  const int room = text.cut() ? 0 : std::max(0, std::min(end_column, kColumns) - start.column);
  LineEditor editor(static_cast<std::size_t>(room));
  if (!text.cut()) text.set_caret(start);
  const ReadInfo read{ReadInfo::Kind::Line, 0, prompt, input_cell(), steps_.shown_seconds(), step};
  begin_read(read);
  std::size_t shown = 0;  // bytes of the echo on the screen
  while (editor.feed(next_key(read)) == LineEditor::Outcome::Editing) {
    if (room == 0) continue;
    echo_line(start, editor.text(), shown);
    shown = editor.text().size();
  }
  text.set_caret(std::nullopt);
  text.locate(start.column + static_cast<int>(editor.text().size()), start.row);
  text.new_line();
  std::string answer = editor.answer();
  trace_result(answer);
  return answer;
}

void Runtime::write_text(std::string_view text) {
  if (encoding_ == TextEncoding::Utf8) {
    screen_.text().write_utf8(text);
  } else {
    screen_.text().write(text);
  }
}

void Runtime::echo_line(TextLayer::Position start, std::string_view line, std::size_t erase) {
  TextLayer& text = screen_.text();
  text.locate(start.column, start.row);
  text.write(line);
  if (erase > line.size()) text.write(space(static_cast<int>(erase - line.size())));
  text.set_caret(TextLayer::Position{start.column + static_cast<int>(line.size()), start.row});
}

void Runtime::begin_read(const ReadInfo& read) {
  if (steps_.quiet()) {
    // A live run presents here, so that the next frame counts only what changes after.
    forget_changes();
    return;
  }
  // A frame step on that comes to a read ends there: the read waits for its answer.
  frames_.stop_stepping();
  if (frames_.held()) {
    frames_.hold(false);
    if (clock_.paused()) clock_.toggle_pause();
    frontend_.show_pace(clock_.paused(), clock_.pace());
  }
  // Where frame points with nothing to show were passed at once, the read is shown at its time.
  if (clock_.wakes_for_input()) keep_pace();
  present_if_changed();
  frontend_.read_started(read);
}

CellPosition Runtime::input_cell() const {
  return screen_.text().caret().value_or(screen_.text().cursor());
}

Key Runtime::next_key(const ReadInfo& read) {
  steps_.input_call();
  if (keys_.empty() && steps_.quiet()) steps_.supply_quiet_keys(read);
  if (keys_.empty()) wait_for_keys(read);
  return *keys_.pop();
}

void Runtime::wait_for_keys(const ReadInfo& read) {
  present_if_changed();
  steps_.wait_begins();
  do {
    wait_once(read);
    steps_.act(&read);
  } while (keys_.empty());
  steps_.wait_ends();
  // Real time starts afresh after a wait, so that no burst of frames follows it.
  clock_.restart();
}

// One wait of the frontend, or of autoplay's time limit.
void Runtime::wait_once(const ReadInfo& read) {
  const auto seconds = steps_.autoplay().seconds(read);
  if (!seconds) return frontend_.wait(*this, read);
  TimeSource* const time = frontend_.time_source();
  if (time == nullptr) return steps_.answer_as_autoplay(read);
  const auto start = time->now();
  const bool input = frontend_.wait_for(*this, read, *seconds);
  steps_.autoplay().waited(std::chrono::duration<double>(time->now() - start).count());
  if (!input) steps_.answer_as_autoplay(read);
}

[[noreturn]] void Runtime::end() {
  trace_op("end");
  if (steps_.quiet()) steps_.program_ends();
  present_if_changed();
  frontend_.program_ended(*frame_, steps_.shown_seconds());
  throw ProgramExit{0, {}};
}

// --- input from the frontend ---------------------------------------------------------------

void Runtime::press(Key key) {
  steps_.add_user_key(key);
  key_ends_frame_hold();
  show_autoplay_if_changed();
}

void Runtime::key_ends_frame_hold() {
  if (!frames_.held()) return;
  frames_.hold(false);
  if (clock_.paused()) clock_.toggle_pause();
  frontend_.show_pace(clock_.paused(), clock_.pace());
}

void Runtime::type_text(std::string_view utf8) {
  const std::string text = cp932::typed_from_utf8(utf8);
  for (std::size_t pos = 0; pos < text.size();) {
    const bool pair = cp932::is_lead(static_cast<std::uint8_t>(text[pos])) && pos + 1 < text.size();
    const std::size_t length = pair ? 2 : 1;
    steps_.add_user_key(Key(std::string_view(text).substr(pos, length)));
    pos += length;
  }
  if (!text.empty()) key_ends_frame_hold();
  show_autoplay_if_changed();
}

bool Runtime::go_to_moment(std::size_t moment) {
  if (!steps_.go_to_moment(moment)) return false;
  steps_.autoplay().set(false);
  show_autoplay_if_changed();
  return true;
}

void Runtime::set_autoplay(bool on) {
  steps_.autoplay().set(on);
  show_autoplay_if_changed();
}

void Runtime::show_autoplay_if_changed() {
  if (steps_.autoplay().on() == autoplay_shown_) return;
  autoplay_shown_ = steps_.autoplay().on();
  frontend_.show_autoplay(autoplay_shown_);
}

void Runtime::runtime_key(RuntimeKey key) {
  switch (key) {
    case RuntimeKey::TogglePause:
      clock_.toggle_pause();
      break;
    case RuntimeKey::Faster:
      clock_.faster();
      break;
    case RuntimeKey::Slower:
      clock_.slower();
      break;
    case RuntimeKey::ToggleFullscreen:
      return;  // the frontend's own business
    case RuntimeKey::Back:
      return steps_.back();
    case RuntimeKey::Skip:
      return steps_.skip();
    case RuntimeKey::FrameBack:
      return step_frame_back();
    case RuntimeKey::FrameForward:
      return step_frame_on();
  }
  frontend_.show_pace(clock_.paused(), clock_.pace());
}

// --- frames ----------------------------------------------------------------------------------

void Runtime::step_frame_on() {
  // A read waits for its answer, which no frame step gives.
  if (steps_.waiting()) return;
  steps_.autoplay().set(false);
  show_autoplay_if_changed();
  frames_.step_on();
  frames_.hold(true);
  // The pause ends until the next frame is shown.
  if (clock_.paused()) clock_.toggle_pause();
}

void Runtime::step_frame_back() {
  steps_.autoplay().set(false);
  show_autoplay_if_changed();
  frames_.stop_stepping();
  if (!steps_.waiting() && !clock_.paused()) {
    clock_.toggle_pause();
    frames_.hold(true);
    frontend_.show_pace(true, clock_.pace());
  }
  steps_.frame_back();
}

void Runtime::frame_point_shows() {
  const bool reached = steps_.frame_shown();
  if (steps_.quiet()) return forget_changes();
  if (reached) return;
  // The present that follows shows the next frame: a frame step on ends there.
  if (!frames_.stepping_on()) return;
  frames_.stop_stepping();
  frames_.mark_landed();
  if (!clock_.paused()) clock_.toggle_pause();
}

void Runtime::forget_changes() {
  if (!screen_.changed()) return;
  screen_.forget_changes();
  changes_forgotten_ = true;
}

FramePosition Runtime::frame_position(bool stepped) const {
  FramePosition position;
  position.step = steps_.step();
  if (state_ != nullptr && state_->guide().label && !position.step.empty())
    label_ = state_->guide().label(position.step);
  position.label = label_;
  position.frame = frames_.frame();
  position.frames = frames_.frames().value_or(0);
  position.stepped = stepped;
  return position;
}

void Runtime::hold_at_frame() {
  const bool stepped = frames_.take_landed();
  if (stepped) {
    steps_.count_frames();
    frontend_.show_pace(clock_.paused(), clock_.pace());
  }
  if (frames_.frame() > 0) frontend_.show_frame(frame_position(stepped));
  const ReadInfo pause{ReadInfo::Kind::Pause, 0, {}, input_cell(), steps_.shown_seconds(), {}};
  while (clock_.paused() && !steps_.quiet()) {
    frontend_.wait(*this, pause);
    steps_.act(nullptr);
  }
  if (!clock_.paused()) frames_.hold(false);
  frontend_.show_frame({});
  clock_.restart();
}

// --- pacing --------------------------------------------------------------------------------

void Runtime::service_slow_path() {
  const bool frame_point = clock_.take_frame_point();
  if (frame_point && screen_.changed()) frame_point_shows();
  if (steps_.quiet()) return steps_.at_quiet_service();
  if (frame_point) {
    // A frame point with nothing to show is passed at once where the sleep wakes for input:
    // the next one that shows a change sleeps until its time, taking input as it comes.
    if (clock_.wakes_for_input() && !screen_.changed()) return;
    // A frame step on shows its frame at once, and so does the first picture: start-up has
    // kept it waiting for longer than a frame (and in a page the browser's turn would run
    // the page's other work first).
    if (!clock_.paused() && (presented_ || !screen_.changed())) keep_pace();
    present_if_changed();
  }
  // Events are taken after the sleep, so that a key pressed while the clock slept reaches
  // the queue now: after an animation's last frame point no other service may follow before
  // the keys are drained.
  frontend_.poll(*this);
  steps_.act(nullptr);
  if (frame_point && clock_.paused() && !steps_.quiet()) hold_at_frame();
}

void Runtime::keep_pace() {
  while (!clock_.keep_pace()) {
    frontend_.poll(*this);
    if (clock_.paused()) return;
  }
}

bool Runtime::present_if_changed() {
  if (steps_.quiet()) return false;
  if (std::exchange(changes_forgotten_, false)) screen_.mark_all_changed();
  if (!screen_.changed()) return false;
  const bool text_changed = screen_.text().text_changed() || !shown_text_;
  const std::vector<Rect> changed = screen_.compose_changes(*frame_);
  const std::string* text = nullptr;
  if (text_changed) {
    std::string now = screen_.text().utf8();
    if (now != shown_text_) {
      shown_text_ = std::move(now);
      text = &*shown_text_;
      missing_glyphs_ = screen_.text().missing_glyphs();
    }
  }
  const std::span<const char32_t> missing =
      text != nullptr ? std::span<const char32_t>(missing_glyphs_) : std::span<const char32_t>();
  frontend_.present({*frame_, steps_.shown_seconds(), changed, text, missing, input_cell(),
                     frame_position(false)});
  presented_ = true;
  return true;
}

// --- tracing -------------------------------------------------------------------------------

void Runtime::trace_services() {
  // Services a replay repeated were traced in the run before.
  traced_services_ = std::max(traced_services_, steps_.replayed_services());
  if (clock_.services() == traced_services_) return;
  tracer_->services(clock_.services() - traced_services_);
  traced_services_ = clock_.services();
}

template <typename... Args>
void Runtime::trace_op(std::string_view name, Args&&... args) {
  if (tracer_ == nullptr || !steps_.traced()) return;
  trace_services();
  const std::array<TraceArg, sizeof...(Args)> list{TraceArg(std::forward<Args>(args))...};
  tracer_->op(name, list);
}

template <typename... Args>
void Runtime::trace_read(std::string_view name, Args&&... args) {
  if (tracer_ == nullptr || !steps_.traced()) return;
  trace_services();
  const std::array<TraceArg, sizeof...(Args)> list{TraceArg(std::forward<Args>(args))...};
  tracer_->read_begin(name, list);
}

void Runtime::trace_result(std::string_view result) {
  if (tracer_ != nullptr && steps_.traced()) tracer_->read_end(result);
}

}  // namespace screen
