#include "page_events.h"

#include <utility>

#include "screen/pointer_mapping.h"

namespace screen::web {

PageEvents::KeyDown PageEvents::key_down(std::string_view key, Modifiers modifiers, bool repeat) {
  const KeyAction action = key_action(key, modifiers, repeat);
  if (std::holds_alternative<std::monostate>(action)) return KeyDown::Browser;
  if (const Key* program_key = std::get_if<Key>(&action)) {
    events_.emplace_back(*program_key);
  } else if (const RuntimeKey* own = std::get_if<RuntimeKey>(&action)) {
    if (*own == RuntimeKey::ToggleFullscreen) return KeyDown::ToggleFullscreen;
    events_.emplace_back(*own);
  }
  return KeyDown::Taken;
}

void PageEvents::text(std::string_view utf8) {
  if (!utf8.empty()) events_.emplace_back(std::string(utf8));
}

bool PageEvents::deliver(InputSink& sink, std::optional<ReadInfo::Kind> read) {
  bool delivered = false;
  while (!events_.empty()) {
    Event event = std::move(events_.front());
    events_.pop_front();
    if (const Key* key = std::get_if<Key>(&event)) {
      sink.press(*key);
    } else if (const RuntimeKey* own = std::get_if<RuntimeKey>(&event)) {
      sink.runtime_key(*own);
    } else if (const std::string* text = std::get_if<std::string>(&event)) {
      sink.type_text(*text);
    } else if (const auto key_of_pointer = pointer_action(read)) {
      sink.press(*key_of_pointer);
    } else {
      continue;  // a press that means nothing now
    }
    delivered = true;
  }
  return delivered;
}

bool PageEvents::take_enter() {
  bool enter = false;
  for (const Event& event : events_) {
    const Key* key = std::get_if<Key>(&event);
    enter = enter || (key != nullptr && *key == key_for(NamedKey::Enter));
  }
  events_.clear();
  return enter;
}

}  // namespace screen::web
