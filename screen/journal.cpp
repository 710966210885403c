#include "journal.h"

namespace screen {

void Journal::cut_at_read(std::size_t index) {
  if (index == 0) {
    entries_.clear();
    reads_.clear();
    return;
  }
  if (index >= reads_.size()) return;
  entries_.resize(reads_[index].entries);
  reads_.resize(index);
}

}  // namespace screen
