/*
 * Queues what the page's listeners report and later replays it in order to the runtime. key_down()
 * sorts a key by what key_action() makes of it and queues only what the runtime must see.
 * deliver() drains the queue into an InputSink, and a jump made on the way stays in jumped_ until
 * take_jump() clears it. Once the program has ended, take_restart() empties the same queue and
 * reads it as a wish to start again.
 */
#include "page_events.h"

#include <utility>

#include "screen/pointer_mapping.h"

namespace screen::web {
namespace {

// The runtime keys that leave the lesson's input as it was: the pause, the pace, and the frame
// steps, which pause.
bool for_the_runtime_alone(RuntimeKey key) {
  return key == RuntimeKey::TogglePause || key == RuntimeKey::Slower || key == RuntimeKey::Faster ||
         key == RuntimeKey::FrameBack || key == RuntimeKey::FrameForward;
}

}  // namespace

PageEvents::KeyDown PageEvents::key_down(std::string_view key, Modifiers modifiers, bool repeat,
                                         Keys keys) {
  const KeyAction action = key_action(key, modifiers, repeat);
  if (std::holds_alternative<std::monostate>(action)) return KeyDown::Browser;
  if (keys == Keys::RuntimeOnly && std::holds_alternative<Key>(action)) return KeyDown::Browser;
  if (const Key* program_key = std::get_if<Key>(&action)) {
    events_.emplace_back(*program_key);
  } else if (const RuntimeKey* own = std::get_if<RuntimeKey>(&action)) {
    // Returns before queueing, so the runtime is never handed this key.
    if (*own == RuntimeKey::ToggleFullscreen) return KeyDown::ToggleFullscreen;
    events_.emplace_back(*own);
    if (for_the_runtime_alone(*own)) return KeyDown::ForTheRuntime;
  }
  return KeyDown::Taken;
}

void PageEvents::text(std::string_view utf8) {
  if (!utf8.empty()) events_.emplace_back(std::string(utf8));
}

void PageEvents::go_to_moment(std::size_t moment) {
  // Only the newest event is looked at, which keeps the order: moments 5, 6, 7 leave just 7, but
  // 5, Enter, 7 stay three events.
  if (!events_.empty()) {
    if (Moment* kept = std::get_if<Moment>(&events_.back())) {
      kept->index = moment;
      return;
    }
  }
  events_.emplace_back(Moment{moment});
}

bool PageEvents::deliver(InputSink& sink, std::optional<ReadInfo::Kind> read) {
  bool delivered = false;
  while (!events_.empty()) {
    Event event = std::move(events_.front());
    events_.pop_front();
    // The call stands left of ||, or the first success would short-circuit it and later events
    // would be popped unhandled.
    delivered = deliver_one(sink, event, read) || delivered;
  }
  return delivered;
}

bool PageEvents::deliver_one(InputSink& sink, Event& event, std::optional<ReadInfo::Kind> read) {
  if (const Key* key = std::get_if<Key>(&event)) {
    sink.press(*key);
  } else if (const RuntimeKey* own = std::get_if<RuntimeKey>(&event)) {
    sink.runtime_key(*own);
    jumped_ = jumped_ || *own == RuntimeKey::Back;
  } else if (const std::string* text = std::get_if<std::string>(&event)) {
    sink.type_text(*text);
  } else if (const Step* step = std::get_if<Step>(&event)) {
    const bool went = sink.go_to_step(step->name);
    jumped_ = jumped_ || went;
    return went;
  } else if (const Autoplay* autoplay = std::get_if<Autoplay>(&event)) {
    sink.set_autoplay(autoplay->on);
  } else if (const Moment* moment = std::get_if<Moment>(&event)) {
    const bool went = sink.go_to_moment(moment->index);
    jumped_ = jumped_ || went;
    // A refused jump counts neither as input nor as a jump.
    return went;
  } else if (const auto key_of_pointer = pointer_action(read)) {
    sink.press(*key_of_pointer);
  } else {
    return false;  // a press that means nothing now
  }
  return true;
}

std::optional<PageEvents::Restart> PageEvents::take_restart() {
  std::optional<Restart> restart;
  // The last request wins whole: a step followed by Enter restarts from the beginning. Autoplay
  // turned off changes nothing.
  for (const Event& event : events_) {
    const Key* key = std::get_if<Key>(&event);
    if (key != nullptr && *key == key_for(NamedKey::Enter)) restart = Restart{};
    if (const Step* step = std::get_if<Step>(&event)) restart = Restart{step->name, false, 1, {}};
    const Autoplay* autoplay = std::get_if<Autoplay>(&event);
    if (autoplay != nullptr && autoplay->on) restart = Restart{{}, true, 1, {}};
    if (const Moment* moment = std::get_if<Moment>(&event)) {
      restart = Restart{{}, false, 1, moment->index};
    }
  }
  events_.clear();
  return restart;
}

}  // namespace screen::web
