#pragma once
// Types a parsed key script into the runtime, in order, as the program reads input.
//
// At a read with no key pending, next_for_read() types the next key: one key per call. A
// busy group reaches the queue at the first event service after the key before it
// (service(), which the frontend calls from every poll), or at the start of the run when no
// key comes before it; a read that comes before any event service takes the group first.
// The runtime's own keys are never read: they take effect when the player reaches them.
// Headless, only the pace keys have an effect, and only when the recorder keeps the
// window's pace; a pause never reaches the runtime, since a paused recorder would wait for
// ever. Back, Skip and the frame keys are the exception: like a key, each is given at a read
// (or with its busy group), and it always reaches the runtime. A frame key pauses the
// program, and the pause waits for the script's next key: after a frame key a pause key is
// given at the next read too, and reaches the runtime there when that read is the pause.

#include <cstddef>
#include <vector>

#include "key_script.h"
#include "screen/frontend.h"

namespace screen::headless {

class KeyPlayer {
 public:
  // With `pass_pace`, Ctrl+F11 and Ctrl+F12 reach the runtime.
  KeyPlayer(std::vector<ScriptItem> script, bool pass_pace);

  // At an event service: types the busy groups that are due.
  void service(InputSink& sink);
  // At a read that has no key (`paused`: the pause): types the due busy groups or, when there
  // are none, the next key. False, typing nothing, when the script is used up.
  bool next_for_read(InputSink& sink, bool paused = false);

 private:
  // Applies the runtime keys that come next.
  void pass_runtime_keys(InputSink& sink);
  // Types the busy groups that come next; the number of keys typed.
  std::size_t type_groups(InputSink& sink);
  void type(InputSink& sink, const ScriptKey& key);
  bool at_end() const { return next_ == script_.size(); }
  // A runtime key that takes effect as soon as the player reaches it.
  bool acts_at_once(const ScriptItem& item) const;

  std::vector<ScriptItem> script_;
  std::size_t next_ = 0;  // index of the first item not typed yet
  bool pass_pace_;
  bool held_ = false;      // a frame key paused the program, and nothing went on since
  bool at_pause_ = false;  // the read being answered is the pause
};

}  // namespace screen::headless
