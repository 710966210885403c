// The window's text input on a virtual X server (window_text_input.sh starts one), fed SDL's
// own events as an input method sends them: a key wait takes the key press whatever the
// input method composes, and a line read shows the composition at the caret, over the
// picture and never in it, until the composition ends.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/frame.h"
#include "screen/frontend.h"
#include "screen/sdl/composition_overlay.h"
#include "screen/sdl/sdl_frontend.h"

namespace screen::sdl {
namespace {

// What the window hands the runtime.
struct Sink final : InputSink {
  void press(Key key) override { keys.emplace_back(key.text()); }
  void type_text(std::string_view utf8) override { typed += utf8; }
  void runtime_key(RuntimeKey) override {}
  bool go_to_step(std::string_view) override { return false; }
  void set_autoplay(bool) override {}
  void service_soon() override {}
  std::vector<std::string> keys;
  std::string typed;
};

constexpr CellPosition kCaret{34, 2};  // after a menu's prompt
constexpr CellPosition kCursor{0, 3};  // after a key wait's message

void push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void push_key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  push(event);
}

void push_text(Uint32 type, const char* text) {
  SDL_Event event{};
  event.type = type;
  std::strncpy(type == SDL_TEXTINPUT ? event.text.text : event.edit.text, text,
               SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1);
  push(event);
}

// A composition as the input method sends it: its clause from `start`, `length` long.
void push_composition(const char* text, int start = 0, int length = 0) {
  SDL_Event event{};
  if (std::strlen(text) < SDL_TEXTEDITINGEVENT_TEXT_SIZE) {
    event.type = SDL_TEXTEDITING;
    std::strcpy(event.edit.text, text);
    event.edit.start = start;
    event.edit.length = length;
  } else {
    event.type = SDL_TEXTEDITING_EXT;
    event.editExt.text = SDL_strdup(text);
    event.editExt.start = start;
    event.editExt.length = length;
  }
  push(event);
}

class WindowTextInput : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server";
    frontend_ = std::make_unique<SdlFrontend>();
    for (Uint32 id = 1; window_ == nullptr && id < 16; ++id) window_ = SDL_GetWindowFromID(id);
    ASSERT_NE(window_, nullptr);
    fill(*frame_, {0, 0, kWidth, kHeight}, 0xAA);  // grey: neither the overlay's black nor white
    present({0, 0, kWidth, kHeight});
  }

  static void fill(Frame& frame, const Rect& rect, std::uint8_t grey) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        std::uint8_t* pixel = frame.rgba.data() + y * Frame::kPitch + x * 4;
        pixel[0] = pixel[1] = pixel[2] = grey;
        pixel[3] = 0xFF;
      }
    }
  }

  void present(const Rect& changed) {
    const Rect rects[] = {changed};
    frontend_->present({*frame_, 0, rects, nullptr, {}, input_cell_, {}});
  }

  void start_read(ReadInfo::Kind kind, CellPosition cell) {
    input_cell_ = cell;
    read_ = ReadInfo{kind, kind == ReadInfo::Kind::Keys ? 1 : 0, {}, cell, 0, {}};
    frontend_->read_started(read_);
  }

  // Lets the window take what was pushed; true when that gave the runtime input.
  bool take() { return frontend_->wait_for(sink_, read_, 0.05); }

  // Whether the window shows the frame, with `overlay` over it.
  void expect_shown(const CompositionOverlay& overlay = {}) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, kWidth);  // factor 1 on the test's screen
    const Rect area = overlay.area();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool over =
            x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        const std::uint8_t* want =
            over ? overlay.rgba().data() + ((y - area.y) * area.width + (x - area.x)) * 4
                 : frame_->rgba.data() + y * Frame::kPitch + x * 4;
        std::uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                    4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        if ((r != want[0] || g != want[1] || b != want[2]) && wrong++ < 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{r} << "," << int{g} << ","
                        << int{b} << ", not " << int{want[0]};
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  std::unique_ptr<Frame> frame_ = std::make_unique<Frame>();
  std::unique_ptr<SdlFrontend> frontend_;
  SDL_Window* window_ = nullptr;
  Sink sink_;
  CellPosition input_cell_ = kCursor;
  ReadInfo read_{ReadInfo::Kind::Keys, 1, {}, kCursor, 0, {}};
};

TEST_F(WindowTextInput, KeyWaitTakesTheKeyPressWhateverAnInputMethodComposes) {
  start_read(ReadInfo::Kind::Keys, kCursor);
  EXPECT_FALSE(SDL_IsTextInputActive());  // the input method is off, its window nowhere
  push_key(SDLK_a);
  push_composition("あ");  // what an input method would have made of it
  push_text(SDL_TEXTINPUT, "あ");
  EXPECT_TRUE(take());
  EXPECT_EQ(sink_.typed, "a");
  expect_shown();
}

TEST_F(WindowTextInput, LineReadShowsTheCompositionAtTheCaretUntilItEnds) {
  start_read(ReadInfo::Kind::Line, kCaret);
  EXPECT_TRUE(SDL_IsTextInputActive());
  push_key(SDLK_1);  // a key press alone types nothing at a line read: the text does
  push_composition("１", 0, 0);
  EXPECT_FALSE(take());
  expect_shown(CompositionOverlay("１", 0, 0, kCaret));
  push_composition("かみ", 0, 2);
  take();
  expect_shown(CompositionOverlay("かみ", 0, 2, kCaret));
  push_composition("髪", 0, 1);  // narrower: the picture comes back beside it
  take();
  expect_shown(CompositionOverlay("髪", 0, 1, kCaret));
  // The picture changes under it: the composition stays over it.
  fill(*frame_, {kCaret.column * 8 - 8, kCaret.row * 16, 48, 16}, 0x55);
  present({kCaret.column * 8 - 8, kCaret.row * 16, 48, 16});
  take();
  expect_shown(CompositionOverlay("髪", 0, 1, kCaret));
  // Longer than SDL's event holds: it comes whole, in the extended event.
  const char* kLong = "かみのおおきさはえーよんです";
  push_composition(kLong, 4, 3);
  take();
  expect_shown(CompositionOverlay(kLong, 4, 3, kCaret));
  push_composition("");
  EXPECT_FALSE(take());
  expect_shown();
  EXPECT_TRUE(sink_.typed.empty());
  push_composition("かみ", 0, 2);
  push_text(SDL_TEXTINPUT, "髪");
  EXPECT_TRUE(take());
  EXPECT_EQ(sink_.typed, "髪");
  expect_shown();  // committed, composed no longer
}

TEST_F(WindowTextInput, KeyWaitLeavesNoCompositionOpen) {
  start_read(ReadInfo::Kind::Line, kCaret);
  push_composition("あ");
  take();
  start_read(ReadInfo::Kind::Keys, kCursor);
  EXPECT_FALSE(SDL_IsTextInputActive());
  expect_shown();
  // A commit that was on its way is not typed; the key wait goes on with the next key.
  push_text(SDL_TEXTINPUT, "あ");
  EXPECT_FALSE(take());
  push_key(SDLK_KP_ENTER);
  EXPECT_TRUE(take());
  EXPECT_EQ(sink_.typed, "");
  EXPECT_EQ(sink_.keys, std::vector<std::string>{"\r"});
  start_read(ReadInfo::Kind::Line, kCaret);
  EXPECT_TRUE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace screen::sdl
