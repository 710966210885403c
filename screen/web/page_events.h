#pragma once
// The input the page has collected for the runtime: key-down events, typed text and presses
// on the picture, in the order they happened, held until the frontend delivers them at its next
// poll or wait.
//
// The page's event listeners add to it while the program is yielded to the browser; the
// frontend takes from it on the program's side. Both run on the browser's one thread.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "screen/frontend.h"
#include "web_keys.h"

namespace screen::web {

class PageEvents {
 public:
  // What the page does with a key-down event.
  enum class KeyDown { Browser, Taken, ToggleFullscreen };

  // Maps and keeps a key-down event. Browser: not the page's, the browser keeps its default
  // action; Taken: the page's (the key, a runtime key, or a held toggle that does nothing);
  // ToggleFullscreen: the page's, and the page itself changes full screen.
  KeyDown key_down(std::string_view key, Modifiers modifiers, bool repeat);
  // Keeps committed text (UTF-8).
  void text(std::string_view utf8);
  // Keeps a click or a tap on the picture, which means what pointer_action() says when it
  // is delivered.
  void pointer() { events_.emplace_back(Pointer{}); }

  bool empty() const { return events_.empty(); }
  // Hands every event kept to the runtime, oldest first, while it reads `read` (nothing:
  // while it runs); true when any of them was input for it.
  bool deliver(InputSink& sink, std::optional<ReadInfo::Kind> read);
  // Takes the events kept; true when an Enter was among them.
  bool take_enter();

 private:
  struct Pointer {};
  using Event = std::variant<Key, RuntimeKey, std::string, Pointer>;
  std::deque<Event> events_;
};

}  // namespace screen::web
