#include "replay.h"

namespace screen {

bool Replay::type_due(Journal::Moment now) {
  const auto& entries = journal_.entries();
  while (cursor_ < entries.size() && entries[cursor_].at == now) keys_.push(entries[cursor_++].key);
  if (cursor_ == entries.size()) return true;
  if (entries[cursor_].at < now) return false;
  // The next key came at a poll between frame points: the replay stops there too.
  if (entries[cursor_].at.services > now.services) clock_.stop_at(entries[cursor_].at.services);
  return true;
}

bool Replay::read_agrees(std::size_t index, Journal::Moment now) const {
  const Journal::Read& read = journal_.reads()[index];
  return read.at == now && read.entries == cursor_;
}

}  // namespace screen
