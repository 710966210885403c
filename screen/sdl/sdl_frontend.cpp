#include "sdl_frontend.h"

#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "composition_overlay.h"
#include "screen/frame_place.h"
#include "screen/native/stop_signals.h"
#include "screen/pointer_mapping.h"
#include "screen/program_exit.h"
#include "sdl_keys.h"
#include "window_icon.h"
#include "window_layout.h"
#include "window_title.h"
#include "x11_fullscreen.h"

namespace screen::sdl {
namespace {

// How long wait() blocks at a time while it must look again without an event: while an input
// method composes (its messages come over a connection of its own, which SDL reads only when
// it takes events), for a while after a key (which may begin a composition), and while the
// window cannot be drawn. Otherwise it blocks until an event comes: a stop signal sends one.
constexpr int kWaitSliceMs = 50;
constexpr auto kCompositionStartsWithin = std::chrono::seconds(1);
// poll() takes SDL's events at least this often even when the X connection has none: an
// input method's messages come over a connection of their own, and SDL sends the requests
// it buffered when it takes events. SDL's own wait looks at the X connection alone for as
// long.
constexpr auto kPumpInterval = std::chrono::milliseconds(kWaitSliceMs);
// Frames closer together than this are not all shown: at a fast pace frame points come
// faster than a display refreshes, and rendering each of them would slow the pace down.
constexpr auto kMinRenderInterval = std::chrono::milliseconds(10);

SDL_Window* create_window(int width, int height) {
  return SDL_CreateWindow(window_title(false, 1.0).c_str(), SDL_WINDOWPOS_CENTERED,
                          SDL_WINDOWPOS_CENTERED, width, height,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// How long the window may stay undrawable before the run ends: a surface that SDL cannot
// make for seconds will not come back.
constexpr auto kDrawingGiveUp = std::chrono::seconds(3);

// Called on the signals' own thread: an event of no meaning wakes SDL's wait for events, and
// the wait then looks at the signal recorded.
void wake_event_wait() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

}  // namespace

SdlFrontend::SdlFrontend() {
  // Before SDL starts threads of its own, which inherit the signals blocked. Until the
  // window is open a stop signal ends the process at once: SDL waits inside Xlib for the
  // window to be mapped, for as long as the window manager takes.
  take_stop_signals();
  video_ = std::make_unique<SdlVideo>();
  open_window();
  x11_events_.emplace(window_.get());
  time_.watch(&*x11_events_);
  set_stop_waker(wake_event_wait);
}

SdlFrontend::~SdlFrontend() {
  set_stop_waker(nullptr);  // SDL is about to go
}

void SdlFrontend::open_window() {
  SDL_Rect usable{0, 0, kWidth, kHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = first_window_scale(usable.w, usable.h);
  window_.reset(create_window(kWidth * scale, kHeight * scale));
  if (!window_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_SetWindowMinimumSize(window_.get(), kWidth, kHeight);
  set_window_icon(window_.get());
  painter_.emplace(window_.get());
  // Text input comes on with the first line read.
  set_text_input(false);
  place_text_input();
  // Nothing is drawn before the first frame, which comes within milliseconds: black before
  // it would only delay it.
}

void SdlFrontend::poll(InputSink& sink) {
  check_signals();
  if (pump_due_ || x11_events_->events_waiting() || Clock::now() - last_pump_ >= kPumpInterval) {
    take_events(sink);
  }
  if (repaint_due_) repaint();
  if (frame_held_ && Clock::now() - last_frame_shown_ >= kMinRenderInterval) flush_frame();
  check_drawing();
}

void SdlFrontend::take_events(InputSink& sink) {
  // What the events' handling asked of SDL goes out at the next poll().
  pump_due_ = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    pump_due_ = true;
    handle(event, sink);
  }
  last_pump_ = Clock::now();
}

void SdlFrontend::wait(InputSink& sink, const ReadInfo& read) {
  wait_until(sink, read, std::nullopt);
}

bool SdlFrontend::wait_for(InputSink& sink, const ReadInfo& read, double real_seconds) {
  return wait_until(sink, read,
                    Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(real_seconds)));
}

bool SdlFrontend::wait_until(InputSink& sink, const ReadInfo& read,
                             std::optional<Clock::time_point> deadline) {
  // What the read asks is on the screen before it waits.
  flush_frame();
  waiting_ = read.kind;
  bool delivered = false;
  while (!delivered) {
    check_signals();
    check_drawing();
    const auto now = Clock::now();
    if (deadline && now >= *deadline) break;
    // An input method's messages come past SDL's event wait: look for them every slice while
    // one composes, or may begin to.
    const bool composing =
        !composition_.text.empty() || (text_input_ && now < input_method_settles_);
    const bool sliced = failing_since_ || composing;
    long long timeout = sliced ? kWaitSliceMs : -1;  // -1: until an event
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
      timeout = timeout < 0 ? left : std::min<long long>(timeout, left);
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout)) == 0) {
      flush_frame();  // a frame that could not be drawn is tried again
      continue;
    }
    delivered = handle(event, sink);
    while (SDL_PollEvent(&event) != 0) delivered = handle(event, sink) || delivered;
    if (repaint_due_) repaint();
  }
  waiting_.reset();
  pump_due_ = true;
  last_pump_ = Clock::now();
  return delivered;
}

void SdlFrontend::present(const FrameUpdate& update) {
  frame_ = &update.frame;
  for (const Rect& rect : update.changed) changed_.mark_rect(rect);
  frame_held_ = true;
  if (const std::string notice = glyph_notice_.take(update.missing_glyphs); !notice.empty()) {
    std::cerr << "kikaku: " << notice << '\n';
  }
  if (update.input_cell != input_cell_) {
    input_cell_ = update.input_cell;
    place_text_input();
  }
  if (Clock::now() - last_frame_shown_ >= kMinRenderInterval) flush_frame();
}

void SdlFrontend::read_started(const ReadInfo& read) {
  input_cell_ = read.input_cell;
  set_text_input(read.kind == ReadInfo::Kind::Line);
  place_text_input();
}

void SdlFrontend::show_pace(bool paused, double pace) {
  paused_ = paused;
  pace_ = pace;
  SDL_SetWindowTitle(window_.get(), window_title(paused_, pace_, place_).c_str());
  pump_due_ = true;
}

void SdlFrontend::show_frame(const FramePosition& position) {
  std::string place = frame_place(position);
  if (place == place_) return;
  place_ = std::move(place);
  show_pace(paused_, pace_);
}

bool SdlFrontend::handle(const SDL_Event& event, InputSink& sink) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramExit{0, ""};
    case SDL_KEYDOWN:
      input_method_settles_ = Clock::now() + kCompositionStartsWithin;
      return handle_key(event.key, sink);
    case SDL_TEXTINPUT:
      return handle_text(event.text.text, sink);
    case SDL_TEXTEDITING:
      handle_composition(event.edit.text, event.edit.start, event.edit.length);
      return false;
    case SDL_TEXTEDITING_EXT:
      handle_composition(event.editExt.text, event.editExt.start, event.editExt.length);
      SDL_free(event.editExt.text);
      return false;
    case SDL_MOUSEBUTTONDOWN:
      return handle_click(event.button, sink);
    case SDL_WINDOWEVENT:
      handle_window_event(event.window);
      return false;
    default:
      return false;
  }
}

bool SdlFrontend::handle_key(const SDL_KeyboardEvent& key, InputSink& sink) {
  const KeyAction action = key_action(key.keysym.sym, key.keysym.mod, key.repeat != 0);
  if (const Key* program_key = std::get_if<Key>(&action)) {
    sink.press(*program_key);
    return true;
  }
  if (const RuntimeKey* own = std::get_if<RuntimeKey>(&action)) {
    if (*own == RuntimeKey::ToggleFullscreen) {
      toggle_fullscreen();
      return false;
    }
    sink.runtime_key(*own);
    return true;
  }
  // Without text input (at a key wait) a printable key types its own character.
  if (std::holds_alternative<std::monostate>(action) && !text_input_) {
    if (const std::optional<std::string> text = key_text(key.keysym.sym, key.keysym.mod)) {
      sink.type_text(*text);
      return true;
    }
  }
  return false;
}

bool SdlFrontend::handle_text(const char* text, InputSink& sink) {
  // Text that comes while text input is off (from before it went off) is the key's, which
  // handle_key took.
  if (!text_input_ || text[0] == '\0') return false;
  // What is committed is composed no longer; an input method that composes on shows it again.
  composition_ = {};
  show_composition();
  sink.type_text(text);
  return true;
}

void SdlFrontend::handle_composition(const char* text, int start, int length) {
  if (!text_input_) return;
  composition_ = {text, start, length};
  show_composition();
}

void SdlFrontend::set_text_input(bool on) {
  if (on == text_input_) return;
  text_input_ = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    // Stopping resets the input method: whatever it composed is gone.
    SDL_StopTextInput();
    composition_ = {};
    show_composition();
  }
  pump_due_ = true;
}

void SdlFrontend::show_composition() {
  const CompositionOverlay overlay(composition_.text, composition_.start, composition_.length,
                                   input_cell_);
  if (overlay.area() == Rect{} && painter_->overlay().area() == Rect{}) return;
  painter_->set_overlay(overlay);
  if (frame_ == nullptr) return;  // it comes with the first frame
  // Drawn at once, without the frame held back; a paint that fails is tried again.
  if (!painter_->paint(*frame_, {})) frame_held_ = true;
  pump_due_ = true;
}

// A click or a tap on the picture means what it means on the page (pointer_action); a click
// on the borders does nothing.
bool SdlFrontend::handle_click(const SDL_MouseButtonEvent& button, InputSink& sink) {
  const std::optional<Key> key = pointer_action(waiting_);
  if (!key) return false;
  const OutputGeometry output = geometry();
  const PictureRect picture = picture_rect(output.drawable_width, output.drawable_height);
  if (!on_picture(picture, output, button.x, button.y)) return false;
  sink.press(*key);
  return true;
}

void SdlFrontend::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      throw ProgramExit{0, ""};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      place_text_input();
      repaint_due_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // An input method ends its composition when the window loses the keyboard.
      composition_ = {};
      show_composition();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // A new size comes with an expose: one repaint, once the events at hand are taken.
      repaint_due_ = true;
      break;
    default:
      break;
  }
}

void SdlFrontend::check_signals() const {
  stop_if_signalled();
}

void SdlFrontend::check_drawing() const {
  if (failing_since_ && Clock::now() - *failing_since_ >= kDrawingGiveUp) {
    throw ProgramExit{1, "cannot draw the window: " + painter_->error()};
  }
}

void SdlFrontend::toggle_fullscreen() {
  if (covering_display_ || !window_manager_grants_fullscreen(window_.get())) {
    cover_display(!covering_display_);
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(
          window_.get(), full ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
    std::cerr << "kikaku: cannot " << (full ? "leave" : "enter")
              << " full screen: " << SDL_GetError() << '\n';
    return;
  }
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// Full screen where nothing grants it: the window, without its frame, moved over its
// display and made its size, and put back where and as large as it was.
void SdlFrontend::cover_display(bool cover) {
  SDL_Window* window = window_.get();
  if (cover) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) {
      std::cerr << "kikaku: cannot enter full screen: " << SDL_GetError() << '\n';
      return;
    }
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
  } else {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
  }
  covering_display_ = cover;
  SDL_ShowCursor(cover ? SDL_DISABLE : SDL_ENABLE);
}

OutputGeometry SdlFrontend::geometry() const {
  OutputGeometry out;
  SDL_GetWindowSizeInPixels(window_.get(), &out.drawable_width, &out.drawable_height);
  SDL_GetWindowSize(window_.get(), &out.window_width, &out.window_height);
  return out;
}

// The input method's window belongs under the caret: SDL takes its place in window
// coordinates, which on a high-density display are fewer than the drawable's pixels.
void SdlFrontend::place_text_input() {
  const OutputGeometry output = geometry();
  const PictureRect picture = picture_rect(output.drawable_width, output.drawable_height);
  const PictureRect cell = to_window(cell_rect(picture, input_cell_), output);
  SDL_Rect rect{cell.x, cell.y, cell.width, cell.height};
  SDL_SetTextInputRect(&rect);
  pump_due_ = true;
  // The composition goes with the caret.
  if (!composition_.text.empty() && painter_->overlay().cell() != input_cell_) show_composition();
}

void SdlFrontend::flush_frame() {
  if (!frame_held_ || frame_ == nullptr) return;
  if (!painter_->paint(*frame_, changed_.take())) {
    // The painter draws everything at its next paint; keep trying until it can.
    if (!failing_since_) failing_since_ = Clock::now();
    return;
  }
  failing_since_.reset();
  frame_held_ = false;
  pump_due_ = true;  // the paint waited for X's reply, and may have read events with it
  last_frame_shown_ = Clock::now();
}

void SdlFrontend::repaint() {
  repaint_due_ = false;
  if (frame_ == nullptr) return;  // before the first frame there is nothing to show
  painter_->invalidate();
  changed_.mark_all();
  const bool held = frame_held_;
  const auto shown = last_frame_shown_;
  frame_held_ = true;
  flush_frame();
  // A repaint shows a held frame as well, but does not count as showing one.
  if (!held && !frame_held_) last_frame_shown_ = shown;
}

}  // namespace screen::sdl
