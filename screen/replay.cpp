#include "replay.h"

namespace screen {

bool Replay::type_due(Journal::Moment now) {
  const auto& entries = journal_.entries();
  while (cursor_ < entries.size() && journal_.in_run(entries[cursor_].at) == now)
    keys_.push(entries[cursor_++].key);
  if (cursor_ == entries.size()) return true;
  const Journal::Moment next = journal_.in_run(entries[cursor_].at);
  if (next < now) return false;
  // The next key came at a poll between frame points: the replay stops there too.
  if (next.services > now.services) clock_.stop_at(next.services);
  return true;
}

bool Replay::read_agrees(std::size_t index, Journal::Moment now) {
  const auto& reads = journal_.reads();
  const std::size_t at = index == 0 ? 0 : journal_read(index);
  if (at >= reads.size()) return true;
  if (journal_.in_run(reads[at].at) != now || reads[at].entries != cursor_) return false;
  if (index > 0) return reads[at].phase == clock_.phase();
  // The first read stands for the read the replay goes on from (after a journal that forgot
  // lessons, the first read itself stands for a later one).
  clock_.align_phase(from_ > 0 ? from_read_.phase : reads[0].phase);
  if (from_ > 0) {
    cursor_ = from_read_.entries;
    journal_.go_on_from(now, from_read_.at);
  }
  return true;
}

}  // namespace screen
