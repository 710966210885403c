#include "page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "page_events.h"
#include "web_keys.h"

// The page's side, in JavaScript. Each call goes to the object web/page.js gives the
// program; the two async ones unwind the program until their promise settles.

// clang-format off
EM_JS(void, kikaku_page_started, (char* buffer, int size), {
  Module.kikakuPage.started(buffer, size);
})
EM_JS(void, kikaku_page_frame_ready, (const unsigned char* rgba, const int* rects, int count,
                                      int column, int row), {
  // Each rectangle is x, y, width, height; a plain array, which costs the collector less
  // than a typed array of its own.
  const list = Array.from(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
  Module.kikakuPage.frameReady(rgba, list, column, row);
})
EM_JS(int, kikaku_page_language, (char* buffer, int size), {
  const bytes = new TextEncoder().encode(Module.kikakuPage.language());
  if (bytes.length > size) return 0;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
})
EM_JS(void, kikaku_page_draw_now, (), { Module.kikakuPage.drawNow(); })
EM_JS(void, kikaku_page_read_started, (int column, int row, const char* step, int size), {
  Module.kikakuPage.readStarted(column, row, UTF8ToString(step, size));
})
EM_JS(void, kikaku_page_autoplay, (int on), { Module.kikakuPage.autoplay(on !== 0); })
EM_JS(void, kikaku_page_message, (const char* const* texts, const int* sizes), {
  // The message, its English, and the description in Japanese and in English.
  const text = (i) => UTF8ToString(HEAP32[(texts >> 2) + i], HEAP32[(sizes >> 2) + i]);
  Module.kikakuPage.message(text(0), text(1), text(2), text(3));
})
EM_JS(void, kikaku_page_answers, (const char* list, int size), {
  Module.kikakuPage.answers(UTF8ToString(list, size));
})
EM_JS(void, kikaku_page_waiting, (int paused, int line), {
  Module.kikakuPage.waiting(paused !== 0, line !== 0);
})
EM_JS(void, kikaku_page_running, (), { Module.kikakuPage.running(); })
EM_JS(void, kikaku_page_ended, (), { Module.kikakuPage.ended(); })
EM_JS(void, kikaku_page_show_pace, (int paused, double pace), {
  Module.kikakuPage.showPace(paused !== 0, pace);
})
EM_JS(void, kikaku_page_show_frame, (const char* step, int step_size, const char* place,
                                     int place_size, int frame, int frames), {
  Module.kikakuPage.showFrame(UTF8ToString(step, step_size), UTF8ToString(place, place_size),
                              frame, frames);
})
EM_JS(void, kikaku_page_timeline, (int count, const char* steps, int size), {
  if (Module.kikakuPage.timeline) Module.kikakuPage.timeline(count, UTF8ToString(steps, size));
})
EM_JS(void, kikaku_page_timeline_at, (int moment), {
  if (Module.kikakuPage.timelineAt) Module.kikakuPage.timelineAt(moment);
})
EM_JS(void, kikaku_page_failed, (const char* message), {
  Module.kikakuPage.failed(UTF8ToString(message));
})
EM_JS(void, kikaku_page_missing_glyphs, (const char* notice, int size), {
  Module.kikakuPage.missingGlyphs(UTF8ToString(notice, size));
})
// Each yield also awaits the glyphs the program does not carry (packed_tables.h), inflated
// at the first: no input reaches the program before they are in.
EM_ASYNC_JS(void, kikaku_page_sleep, (double milliseconds), {
  const deferred = () => Module.kikakuDeferredTables && Module.kikakuDeferredTables();
  await Promise.all([Module.kikakuPage.sleep(milliseconds), deferred()]);
})
EM_ASYNC_JS(void, kikaku_page_wait_for_input, (double milliseconds), {
  const deferred = () => Module.kikakuDeferredTables && Module.kikakuDeferredTables();
  // A negative time: no time limit.
  await Promise.all([Module.kikakuPage.nextInput(milliseconds < 0 ? null : milliseconds),
                     deferred()]);
})
// clang-format on

namespace screen::web {
namespace {

// Where the listeners write a key's DOM key value and code value, or committed text (UTF-8,
// each ending in a zero byte) before they call in, and where kikaku_text() writes back the
// characters it could not take. Longer text is cut by the page at a character's end.
std::array<char, 1024> input_buffer{};
PageEvents* connected = nullptr;
// The program waits at a line read.
bool reading_line = false;

// The modifier bits of kikaku_key_down, as the page sets them.
constexpr int kCtrl = 1;
constexpr int kAlt = 2;
constexpr int kMeta = 4;
constexpr int kRepeat = 8;
constexpr int kRuntimeOnly = 16;  // a control of the page has the focus and keeps other keys
constexpr int kShift = 32;

}  // namespace

namespace page {

std::string language() {
  std::array<char, 32> buffer{};
  const int size = kikaku_page_language(buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}

void connect(PageEvents* events) {
  connected = events;
  if (events != nullptr)
    kikaku_page_started(input_buffer.data(), static_cast<int>(input_buffer.size()));
}
void frame_ready(const std::uint8_t* rgba, std::span<const Rect> changed, CellPosition input_cell) {
  static_assert(sizeof(Rect) == 4 * sizeof(int), "a rectangle reaches the page as four ints");
  kikaku_page_frame_ready(rgba, reinterpret_cast<const int*>(changed.data()),
                          static_cast<int>(changed.size()), input_cell.column, input_cell.row);
}
void draw_now() {
  kikaku_page_draw_now();
}
void read_started(int column, int row, std::string_view step) {
  kikaku_page_read_started(column, row, step.data(), static_cast<int>(step.size()));
}
void autoplay(bool on) {
  kikaku_page_autoplay(on ? 1 : 0);
}
void message(std::string_view japanese, std::string_view english, const Description& description) {
  const std::array<std::string_view, 4> parts{japanese, english, description.japanese,
                                              description.english};
  std::array<const char*, 4> texts{};
  std::array<int, 4> sizes{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    texts[i] = parts[i].data();
    sizes[i] = static_cast<int>(parts[i].size());
  }
  kikaku_page_message(texts.data(), sizes.data());
}
void answers(std::string_view list) {
  kikaku_page_answers(list.data(), static_cast<int>(list.size()));
}
void waiting(bool paused, bool line) {
  reading_line = line;
  kikaku_page_waiting(paused ? 1 : 0, line ? 1 : 0);
}
void running() {
  reading_line = false;
  kikaku_page_running();
}
void ended() {
  kikaku_page_ended();
}
void show_pace(bool paused, double pace) {
  kikaku_page_show_pace(paused ? 1 : 0, pace);
}
void show_frame(std::string_view step, std::string_view place, std::size_t frame,
                std::size_t frames) {
  kikaku_page_show_frame(step.data(), static_cast<int>(step.size()), place.data(),
                         static_cast<int>(place.size()), static_cast<int>(frame),
                         static_cast<int>(frames));
}
void timeline(std::size_t count, std::string_view steps) {
  kikaku_page_timeline(static_cast<int>(count), steps.data(), static_cast<int>(steps.size()));
}
void timeline_at(std::size_t moment) {
  kikaku_page_timeline_at(static_cast<int>(moment));
}
void failed(const char* message) {
  kikaku_page_failed(message);
}
void missing_glyphs(std::string_view notice) {
  kikaku_page_missing_glyphs(notice.data(), static_cast<int>(notice.size()));
}
void sleep(double milliseconds) {
  kikaku_page_sleep(milliseconds);
}
void wait_for_input() {
  kikaku_page_wait_for_input(-1);
}
void wait_for_input(double milliseconds) {
  kikaku_page_wait_for_input(std::max(0.0, milliseconds));
}

}  // namespace page
}  // namespace screen::web

// The listeners' entry points. They run while the program is yielded, and must not yield.
extern "C" {

// A key-down event, its DOM key value and code value in the input buffer: 0 when the
// browser keeps it, 1 when the page takes it for the lesson, 2 when the page takes it and
// changes full screen, 3 when the page takes it for the runtime alone (the pause or the pace,
// which answer nothing the page offers). With kRuntimeOnly the page takes only the runtime's own
// keys (a control of the page has the focus, and keeps the others).
EMSCRIPTEN_KEEPALIVE int kikaku_key_down(int flags) {
  using screen::web::PageEvents;
  if (screen::web::connected == nullptr) return 0;
  const screen::web::Modifiers modifiers{.ctrl = (flags & screen::web::kCtrl) != 0,
                                         .alt = (flags & screen::web::kAlt) != 0,
                                         .meta = (flags & screen::web::kMeta) != 0,
                                         .shift = (flags & screen::web::kShift) != 0};
  const std::string_view key(screen::web::input_buffer.data());
  const std::string_view code(screen::web::input_buffer.data() + key.size() + 1);
  const bool runtime_only = (flags & screen::web::kRuntimeOnly) != 0;
  if (screen::web::reading_line && !runtime_only) {
    if (const auto digit = screen::web::digit_by_place(key, code, modifiers)) {
      screen::web::connected->text(std::string(1, *digit));
      return 1;
    }
  }
  const auto taken = screen::web::connected->key_down(
      key, modifiers, (flags & screen::web::kRepeat) != 0,
      runtime_only ? PageEvents::Keys::RuntimeOnly : PageEvents::Keys::All);
  switch (taken) {
    case PageEvents::KeyDown::Browser:
      break;
    case PageEvents::KeyDown::Taken:
      return 1;
    case PageEvents::KeyDown::ToggleFullscreen:
      return 2;
    case PageEvents::KeyDown::ForTheRuntime:
      return 3;
  }
  // Outside a line read the text input takes no text: the key press types it.
  if (screen::web::reading_line || runtime_only) return 0;
  const auto typed = screen::web::text_of_key_press(key, code, modifiers);
  if (!typed) return 0;
  screen::web::connected->text(*typed);
  return 1;
}

// A click or a tap on the picture.
EMSCRIPTEN_KEEPALIVE void kikaku_pointer() {
  if (screen::web::connected != nullptr) screen::web::connected->pointer();
}

// Committed text in the input buffer. Writes back the characters of it that code page 932
// lacks, which the program never gets (the page says so), and returns their size in bytes.
EMSCRIPTEN_KEEPALIVE int kikaku_text() {
  if (screen::web::connected == nullptr) return 0;
  const std::string_view text(screen::web::input_buffer.data());
  const std::string lacking = screen::web::characters_cp932_lacks(text);
  screen::web::connected->text(text);
  // No longer than the text it comes from, so it fits.
  std::copy(lacking.begin(), lacking.end(), screen::web::input_buffer.begin());
  screen::web::input_buffer[lacking.size()] = '\0';
  return static_cast<int>(lacking.size());
}

// A step chosen on the page, its name in the input buffer: the program goes there.
EMSCRIPTEN_KEEPALIVE void kikaku_go_to_step() {
  if (screen::web::connected != nullptr)
    screen::web::connected->go_to_step(screen::web::input_buffer.data());
}

// A moment of the timeline chosen on the page (a click, a drag, its keys): the program goes
// there, shown paused.
EMSCRIPTEN_KEEPALIVE void kikaku_go_to_moment(int moment) {
  if (screen::web::connected != nullptr && moment >= 0)
    screen::web::connected->go_to_moment(static_cast<std::size_t>(moment));
}

// A language chosen on the page, its catalog's name in the input buffer: the program starts
// again in it, at the step it is at.
EMSCRIPTEN_KEEPALIVE void kikaku_language() {
  if (screen::web::connected != nullptr)
    screen::web::connected->choose_language(screen::web::input_buffer.data());
}

// Autoplay turned on (1) or off (0) on the page.
EMSCRIPTEN_KEEPALIVE void kikaku_autoplay(int on) {
  if (screen::web::connected != nullptr) screen::web::connected->set_autoplay(on != 0);
}

}  // extern "C"
