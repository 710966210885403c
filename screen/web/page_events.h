#pragma once
// The input the page has collected for the runtime: key-down events, typed text, presses on
// the picture, a step chosen and autoplay turned on or off, in the order they happened, held
// until the frontend delivers them at its next poll or wait.
//
// The page's event listeners add to it while the program is yielded to the browser; the
// frontend takes from it on the program's side. Both run on the browser's one thread.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "screen/frontend.h"
#include "web_keys.h"

namespace screen::web {

class PageEvents {
 public:
  // What the page does with a key-down event.
  enum class KeyDown { Browser, Taken, ForTheRuntime, ToggleFullscreen };

  // Which keys the page takes: all that mean something, or (while a control of the page has
  // the focus, which keeps the others) only the runtime's own.
  enum class Keys { All, RuntimeOnly };

  // Maps and keeps a key-down event. Browser: not the page's, the browser keeps its default
  // action; Taken: the page's, input for the lesson (a key, Back or Skip, or a held toggle
  // that does nothing); ForTheRuntime: the page's, but only the pause, the pace or a frame step,
  // which leave the lesson's input as it was; ToggleFullscreen: the page's, and the page itself
  // changes full screen.
  KeyDown key_down(std::string_view key, Modifiers modifiers, bool repeat, Keys keys = Keys::All);
  // Keeps committed text (UTF-8).
  void text(std::string_view utf8);
  // Keeps a click or a tap on the picture, which means what pointer_action() says when it
  // is delivered.
  void pointer() { events_.emplace_back(Pointer{}); }
  // Keeps a step to go to (see InputSink::go_to_step).
  void go_to_step(std::string_view step) { events_.emplace_back(Step{std::string(step)}); }
  // Keeps a moment of the timeline to go to (see InputSink::go_to_moment). A drag asks for
  // many: one still kept, not yet delivered, gives way to the latest, so that the lesson
  // follows the pointer however long a replay takes.
  void go_to_moment(std::size_t moment);
  // Keeps autoplay turned on or off.
  void set_autoplay(bool on) { events_.emplace_back(Autoplay{on}); }
  // Keeps a language chosen on the page (a catalog's name, "pt_BR"): the run in progress
  // ends, and the next one shows that language. Not an event for the runtime: the latest
  // choice wins.
  void choose_language(std::string_view language) { language_ = std::string(language); }
  bool language_chosen() const { return language_.has_value(); }
  std::optional<std::string> take_language() { return std::exchange(language_, std::nullopt); }

  bool empty() const { return events_.empty(); }
  // Hands every event kept to the runtime, oldest first, while it reads `read` (nothing:
  // while it runs); true when any of them was input for it.
  bool deliver(InputSink& sink, std::optional<ReadInfo::Kind> read);
  // After the program's end: how the user asked to start it again, from the events kept
  // (which it takes): by an Enter, by a step chosen (the run starts there), or by autoplay
  // turned on; nothing when none of them came.
  struct Restart {
    std::string step;  // empty for the start
    bool autoplay = false;
    double pace = 1;                    // the pace the run starts at
    std::optional<std::size_t> moment;  // a moment of the timeline to show, paused
  };
  std::optional<Restart> take_restart();
  // Whether Back or a step chosen was handed to the runtime since the last call: the next
  // read is reached by a jump, not in the program's own course.
  bool take_jump() { return std::exchange(jumped_, false); }

 private:
  struct Pointer {};
  struct Step {
    std::string name;
  };
  struct Autoplay {
    bool on;
  };
  struct Moment {
    std::size_t index;
  };
  using Event = std::variant<Key, RuntimeKey, std::string, Pointer, Step, Autoplay, Moment>;

  // Hands one event to the runtime; true when it was input for it.
  bool deliver_one(InputSink& sink, Event& event, std::optional<ReadInfo::Kind> read);

  std::deque<Event> events_;
  bool jumped_ = false;
  std::optional<std::string> language_;
};

}  // namespace screen::web
