/*
 * Decides whether a read may be answered without the user, how long it still waits and which keys
 * answer it. A line read gets a time limit only if the guide has a text for it, the same text that
 * answer() then types.
 */
#include "autoplay.h"

#include <algorithm>

namespace screen {

void Autoplay::set(bool on) {
  if (state_ != nullptr) state_->autoplay = on;
}

std::optional<double> Autoplay::seconds(const ReadInfo& read) const {
  if (!on() || clock_.paused()) return std::nullopt;
  const StepGuide& guide = state_->guide();
  if (read.kind == ReadInfo::Kind::Line && !(guide.answer && guide.answer(read.prompt)))
    return std::nullopt;
  return timer_.left(clock_.pace());
}

std::vector<Key> Autoplay::answer(const ReadInfo& read) const {
  std::vector<Key> keys;
  if (read.kind == ReadInfo::Kind::Keys) {
    // A negative count is taken as zero; cast to size_t it would ask for a huge vector.
    keys.assign(static_cast<std::size_t>(std::max(read.count, 0)), key_for(NamedKey::Space));
    return keys;
  }
  if (state_ == nullptr || !state_->guide().answer) return keys;
  const auto text = state_->guide().answer(read.prompt);
  if (!text) return keys;
  for (const char byte : *text) keys.emplace_back(std::string_view(&byte, 1));
  keys.push_back(key_for(NamedKey::Enter));
  return keys;
}

}  // namespace screen
