#pragma once
// The boundary with the page's script (web/page.js, which the program finds as
// Module.kikakuPage): what the program tells the page, the two ways it yields to the browser,
// and the entry points through which the page's listeners (keys, text, the picture, the step
// chosen, autoplay) reach PageEvents.
// WebAssembly build only.
//
// The program runs on the browser's one thread. It yields only through sleep() and
// wait_for_input(), which unwind it (Asyncify) and let the browser run its event loop: draw
// animation frames, take keys. The listeners call back into the program while it is
// yielded; they only add to PageEvents.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "page_guide.h"
#include "screen/geometry.h"

namespace screen::web {

class PageEvents;

namespace page {

// The language the page asks the program to show ("de"; "" for none).
std::string language();

// Where the listeners deliver input (nullptr: nowhere). Also tells the page that a run of
// the program began.
void connect(PageEvents* events);

// The frame at `rgba` (640 x 400, RGBA) is the latest, and differs from the one before only
// in `changed`; the page draws those rectangles at its next animation frame. The bytes must
// stay put until the next call. Input goes to text cell `input_cell` now: the page keeps its
// text input there, so that an input method's window opens at the caret as it moves.
void frame_ready(const std::uint8_t* rgba, std::span<const Rect> changed, CellPosition input_cell);
// Draws the latest frame now, if it is not drawn yet.
void draw_now();

// A read began, with its caret (or cursor) at text cell `column`, `row`: the page puts its
// text input there, so that an input method's window opens at the caret. `step` names the
// step the read is ("A4-slide", or empty): the page puts it in its address.
void read_started(int column, int row, std::string_view step);
// Autoplay is now on or off: the page's button shows it.
void autoplay(bool on);
// A message to tell (the message line's text, UTF-8), its English ("" when there is none),
// and what the picture shows, in words: the page captions it and its live region says it.
void message(std::string_view japanese, std::string_view english, const Description& description);
// The answers the read that began takes, for the page's buttons: for each, its text, its
// Japanese label and its English one, separated by tabs, each answer ended by a line feed;
// empty when the read takes no particular answers.
void answers(std::string_view list);
// The program waits for input: a read (or, with `paused`, the pause); `line` at a line
// read, where the digit keys type their digits by their place (web_keys.h).
void waiting(bool paused, bool line);
// The program runs again after a wait.
void running();
// The program has reached its own end.
void ended();
void show_pace(bool paused, double pace);
// The lesson is paused at frame `frame` of `frames` (0 when not known) of the animation after
// step `step`, which `place` names ("A4 · 回転 · 7 / 18"); frame 0: at no frame any more.
void show_frame(std::string_view step, std::string_view place, std::size_t frame,
                std::size_t frames);
// The timeline's moments: `count` of them, and its steps, each "NAME\tMOMENT\tWORDS\n"
// (the step's name, the moment of its read, and its words in the language shown).
void timeline(std::size_t count, std::string_view steps);
// The lesson is at moment `moment` of the timeline.
void timeline_at(std::size_t moment);
// The program stops on an error; the page says so. `message` is "Japanese\tEnglish", or one
// text for both.
void failed(const char* message);
// Characters on the screen that no glyph covers, each named once (GlyphNotice's UTF-8): the
// page's status says so, in the page's language, and its console.
void missing_glyphs(std::string_view notice);

// Yields to the browser for `milliseconds`, by a timer. Below a timer's 4 ms floor it yields
// for one turn of the event loop only (a posted message), so that a fast pace is not slowed.
void sleep(double milliseconds);
// Yields to the browser until a listener has delivered input.
void wait_for_input();
// The same, for `milliseconds` at most; below a timer's floor, for one turn of the event loop.
void wait_for_input(double milliseconds);

}  // namespace page
}  // namespace screen::web
