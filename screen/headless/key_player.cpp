#include "key_player.h"

#include <utility>

namespace screen::headless {

namespace {

bool is_step_key(const ScriptKey& key) {
  const auto* runtime = std::get_if<RuntimeKey>(&key);
  return runtime != nullptr && (*runtime == RuntimeKey::Back || *runtime == RuntimeKey::Skip);
}

// A runtime key that takes effect as soon as the player reaches it: every one but Back and
// Skip, which act at a read like a key.
bool is_runtime_key(const ScriptItem& item) {
  return !item.busy && item.keys.size() == 1 && std::holds_alternative<RuntimeKey>(item.keys[0]) &&
         !is_step_key(item.keys[0]);
}

}  // namespace

KeyPlayer::KeyPlayer(std::vector<ScriptItem> script, bool pass_pace)
    : script_(std::move(script)), pass_pace_(pass_pace) {}

void KeyPlayer::service(InputSink& sink) {
  type_groups(sink);
}

bool KeyPlayer::next_for_read(InputSink& sink) {
  if (type_groups(sink) > 0) return true;
  if (at_end()) return false;
  type(sink, script_[next_].keys[0]);
  ++next_;
  pass_runtime_keys(sink);
  // The group after this key is due at the first event service after this read.
  if (!at_end() && script_[next_].busy) sink.service_soon();
  return true;
}

void KeyPlayer::pass_runtime_keys(InputSink& sink) {
  while (!at_end() && is_runtime_key(script_[next_])) {
    type(sink, script_[next_].keys[0]);
    ++next_;
  }
}

std::size_t KeyPlayer::type_groups(InputSink& sink) {
  std::size_t typed = 0;
  pass_runtime_keys(sink);
  while (!at_end() && script_[next_].busy) {
    for (const ScriptKey& key : script_[next_].keys) {
      type(sink, key);
      if (!std::holds_alternative<RuntimeKey>(key)) ++typed;
    }
    ++next_;
    pass_runtime_keys(sink);
  }
  return typed;
}

void KeyPlayer::type(InputSink& sink, const ScriptKey& key) {
  if (const auto* text = std::get_if<std::string>(&key)) {
    sink.type_text(*text);
  } else if (const auto* named = std::get_if<NamedKey>(&key)) {
    sink.press(key_for(*named));
  } else {
    const RuntimeKey runtime = std::get<RuntimeKey>(key);
    const bool pace = runtime == RuntimeKey::Slower || runtime == RuntimeKey::Faster;
    if ((pass_pace_ && pace) || is_step_key(key)) sink.runtime_key(runtime);
  }
}

}  // namespace screen::headless
