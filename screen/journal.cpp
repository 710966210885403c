#include "journal.h"

#include <algorithm>

namespace screen {

void Journal::clear() {
  entries_.clear();
  reads_.clear();
  frames_first_.reset();
  start_run();
}

void Journal::go_on_from(Moment run_at, Moment journal_at) {
  // Kept small: of each count's two starts, one is zero.
  const auto settle = [](std::uint64_t& a, std::uint64_t& b) {
    const std::uint64_t common = std::min(a, b);
    a -= common;
    b -= common;
  };
  run_from_ = run_at;
  journal_from_ = journal_at;
  settle(run_from_.services, journal_from_.services);
  settle(run_from_.calls, journal_from_.calls);
}

void Journal::cut_at_read(std::size_t index) {
  if (index >= reads_.size()) return;
  entries_.resize(reads_[index].entries);
  reads_.resize(index);
}

void Journal::cut_at(Moment at) {
  const auto after = [&](const auto& item) { return item.at >= at; };
  entries_.erase(std::find_if(entries_.begin(), entries_.end(), after), entries_.end());
  reads_.erase(std::find_if(reads_.begin(), reads_.end(), after), reads_.end());
}

std::optional<Journal::Frames> Journal::frames_after(std::ptrdiff_t index) const {
  if (index < 0) return frames_first_;
  const auto at = static_cast<std::size_t>(index);
  return at < reads_.size() ? reads_[at].frames_after : std::nullopt;
}

void Journal::set_frames_after(std::ptrdiff_t index, Frames frames) {
  if (index < 0) {
    frames_first_ = frames;
  } else if (static_cast<std::size_t>(index) < reads_.size()) {
    reads_[static_cast<std::size_t>(index)].frames_after = frames;
  }
}

bool Journal::stands_for_first(std::size_t index) const {
  return index > 0 && index < reads_.size() && reads_[index].fresh && reads_.front().fresh;
}

std::size_t Journal::fresh_read_before(std::size_t index) const {
  for (std::size_t i = std::min(index, reads_.size()); i > 1; --i)
    if (stands_for_first(i - 1)) return i - 1;
  return 0;
}

void Journal::forget_up_to(std::size_t index) {
  if (!stands_for_first(index)) return;
  const Read first = reads_.front();
  const Read base = reads_[index];
  for (auto entry = entries_.begin() + static_cast<std::ptrdiff_t>(base.entries);
       entry != entries_.end(); ++entry)
    entry->at = moved(entry->at, base.at, first.at);
  const auto move_frames = [&](std::optional<Frames>& frames) {
    if (frames) frames->last = moved(frames->last, base.at, first.at);
  };
  for (auto read = reads_.begin() + static_cast<std::ptrdiff_t>(index) + 1; read != reads_.end();
       ++read) {
    read->at = moved(read->at, base.at, first.at);
    read->entries = read->entries - base.entries + first.entries;
    move_frames(read->frames_after);
  }
  // The first read stands for `index` now, and so do its frame points and the animation after.
  reads_.front().phase = base.phase;
  reads_.front().frames_after = base.frames_after;
  move_frames(reads_.front().frames_after);
  // The keys typed between the first read and `index` went with the reads they came before.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(first.entries),
                 entries_.begin() + static_cast<std::ptrdiff_t>(base.entries));
  reads_.erase(reads_.begin() + 1, reads_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
  // The run going on comes to the moment `base` began at the first read's moment now.
  go_on_from(in_run(base.at), first.at);
}

}  // namespace screen
