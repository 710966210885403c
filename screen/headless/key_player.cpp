#include "key_player.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace screen::headless {

namespace {

bool is_runtime(const ScriptKey& key, std::initializer_list<RuntimeKey> keys) {
  const auto* runtime = std::get_if<RuntimeKey>(&key);
  return runtime != nullptr && std::find(keys.begin(), keys.end(), *runtime) != keys.end();
}

bool is_frame_key(const ScriptKey& key) {
  return is_runtime(key, {RuntimeKey::FrameBack, RuntimeKey::FrameForward});
}

bool is_step_key(const ScriptKey& key) {
  return is_frame_key(key) || is_runtime(key, {RuntimeKey::Back, RuntimeKey::Skip});
}

bool is_pause_key(const ScriptKey& key) {
  return is_runtime(key, {RuntimeKey::TogglePause});
}

}  // namespace

// Every runtime key but Back, Skip and the frame keys, which act at a read like a key, and a
// pause key after a frame key, which ends that pause at the next read.
bool KeyPlayer::acts_at_once(const ScriptItem& item) const {
  if (item.busy || item.keys.size() != 1 || !std::holds_alternative<RuntimeKey>(item.keys[0]))
    return false;
  return !is_step_key(item.keys[0]) && !(held_ && is_pause_key(item.keys[0]));
}

KeyPlayer::KeyPlayer(std::vector<ScriptItem> script, bool pass_pace)
    : script_(std::move(script)), pass_pace_(pass_pace) {}

void KeyPlayer::service(InputSink& sink) {
  type_groups(sink);
}

bool KeyPlayer::next_for_read(InputSink& sink, bool paused) {
  if (type_groups(sink) > 0) return true;
  if (at_end()) return false;
  at_pause_ = paused;
  type(sink, script_[next_].keys[0]);
  at_pause_ = false;
  ++next_;
  pass_runtime_keys(sink);
  // The group after this key is due at the first event service after this read.
  if (!at_end() && script_[next_].busy) sink.service_soon();
  return true;
}

void KeyPlayer::pass_runtime_keys(InputSink& sink) {
  while (!at_end() && acts_at_once(script_[next_])) {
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
  // A key for the program, or a pause key, goes on from a frame key's pause.
  held_ =
      is_frame_key(key) || (held_ && !is_pause_key(key) && std::holds_alternative<RuntimeKey>(key));
  if (const auto* text = std::get_if<std::string>(&key)) {
    sink.type_text(*text);
  } else if (const auto* named = std::get_if<NamedKey>(&key)) {
    sink.press(key_for(*named));
  } else {
    const RuntimeKey runtime = std::get<RuntimeKey>(key);
    const bool pace = runtime == RuntimeKey::Slower || runtime == RuntimeKey::Faster;
    const bool ends_pause = at_pause_ && is_pause_key(key);
    if ((pass_pace_ && pace) || is_step_key(key) || ends_pause) sink.runtime_key(runtime);
  }
}

}  // namespace screen::headless
