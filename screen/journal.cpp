#include "journal.h"

namespace screen {

void Journal::clear() {
  entries_.clear();
  reads_.clear();
}

void Journal::cut_at_read(std::size_t index) {
  if (index >= reads_.size()) return;
  entries_.resize(reads_[index].entries);
  reads_.resize(index);
}

}  // namespace screen
