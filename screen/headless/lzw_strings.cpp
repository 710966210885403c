#include "lzw_strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace screen::headless {

LzwStrings::LzwStrings()
    : table_(static_cast<std::size_t>(kCodes) * kRow, 0), first_(kCodes), entry_(kCodes) {
  for (int colour = 0; colour < kColours; ++colour)
    first_[static_cast<std::size_t>(colour)] = static_cast<std::uint8_t>(colour);
}

LzwStrings::Image LzwStrings::image(std::size_t size) {
  size_ = size;
  // The buffers only grow, so that an image's pixels are not filled before they are given.
  if (pixels_.size() < size + 1) {
    pixels_.resize(size + 1);
    others_.resize(size + 1);
  }
  pixels_[size] = others_[size] = kNoOther;
  return {{pixels_.data(), size}, {others_.data(), size}};
}

void LzwStrings::encode(LzwCodeWriter& codes) {
  codes.start(kMinimumCodeSize);
  new_table();
  codes.put(kClear, width_);
  Match before{-1, 0, 0, false};  // the string before
  for (std::size_t at = 0; at < size_;) {
    Match match =
        longest(at, others_[at] == kNoOther ? pixels_[at] : -1, before.code, before.length);
    if (before.code >= 0) match = after_entry(at, before, match, codes);
    before = match;
    codes.put(before.code, width_);
    at += match.length;
  }
  // A decoder widens its codes once it has made the entry that needs the next bit, and it
  // has made one for the last string too.
  if (free_ == 1 << width_ && width_ < kLongestWidth) ++width_;
  codes.put(kEnd, width_);
}

// A decoder adds the string before and this one's first pixel before it goes on. A new table
// leaves this string a pixel long. The new entry, a string with no longer ones yet, can only
// be longer where the string before starts here too and the pixel after it allows this one's
// first pixel: every other string that this one's first pixel allows, the search met. Of two
// as long, the new entry goes on (the GIF comes out 0.4 % smaller than with the other).
LzwStrings::Match LzwStrings::after_entry(std::size_t at, const Match& before, const Match& match,
                                          LzwCodeWriter& codes) {
  if (add(before.code, match.first, codes)) return {match.first, match.first, 1, false};
  if (!match.met || before.first != match.first || before.length + 1 < match.length) return match;
  const std::size_t end = at + before.length;
  if (end < size_ && (pixels_[end] == match.first || others_[end] == match.first))
    return {free_ - 1, match.first, before.length + 1, false};
  return match;
}

void LzwStrings::new_table() {
  for (int made = kFirstFree; made < free_; ++made)
    table_[entry_[static_cast<std::size_t>(made)]] = 0;
  free_ = kFirstFree;
  width_ = kFirstWidth;
}

bool LzwStrings::add(int code, std::uint8_t pixel, LzwCodeWriter& codes) {
  // The last code stays unmade, so that a decoder never meets a full table.
  if (free_ < kCodes - 1) {
    // The code after the one whose entry this is may be this one: it needs its bits.
    if (free_ == 1 << width_) ++width_;
    const auto made = static_cast<std::size_t>(free_++);
    first_[made] = first_[static_cast<std::size_t>(code)];
    entry_[made] = place_of(code) + pixel;
    table_[entry_[made]] = place_of(static_cast<int>(made));
    return false;
  }
  codes.put(kClear, width_);
  new_table();
  return true;
}

LzwStrings::Match LzwStrings::longest(std::size_t at, int first, int code, std::size_t length) {
  const std::uint8_t* const pixels = pixels_.data();
  const std::uint8_t* const others = others_.data();
  // The rows of the strings followed. A level holds at most two strings for each of the
  // kWidest first of the one before.
  static constexpr std::size_t kLevel = 2 * kWidest;
  using Row = const std::uint32_t*;
  std::array<Row, kLevel> one, two;
  Row* level = one.data();
  Row* next_level = two.data();
  const std::uint32_t* const table = table_.data();
  std::size_t count = 0;
  if (first >= 0) {
    level[count++] = table + place_of(first);
  } else {
    level[count++] = table + place_of(pixels[at]);
    level[count++] = table + place_of(others[at]);
  }
  std::size_t next = at + 1;
  // Follows the strings level by level, from `next` to where none goes on.
  const auto search = [&] {
    for (;;) {
      if (count == 1) {
        // One string followed, as mostly: in a loop of its own.
        const Run run = follow_one(pixels, others, next, level[0]);
        next = run.next;
        level[0] = run.row;
        if (!run.forks) return;
        // It goes on in two ways: the other index's first.
        level[0] = table + run.row[others[next]];
        level[1] = table + run.row[pixels[next]];
        count = 2;
        ++next;
        continue;
      }
      // Each string's longer ones, by the other index first.
      const std::uint8_t pixel = pixels[next], other = others[next];
      std::size_t made = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const Row row = level[i];
        const std::uint32_t by_other = row[other], by_pixel = row[pixel];
        if (by_other != 0) next_level[made++] = table + by_other;
        if (by_pixel != 0) next_level[made++] = table + by_pixel;
      }
      if (made == 0) return;
      std::swap(level, next_level);
      count = std::min(made, kWidest);
      ++next;
    }
  };
  // The string of `code` can only be met among the strings of its own length, which reach
  // `meet_at`: a kNoOther there stops the search for a while.
  const std::size_t meet_at = at + length;
  bool met = false;
  if (code >= 0 && next <= meet_at && meet_at <= size_) {
    const std::uint8_t pixel = pixels_[meet_at], other = others_[meet_at];
    pixels_[meet_at] = others_[meet_at] = kNoOther;
    search();
    pixels_[meet_at] = pixel;
    others_[meet_at] = other;
    if (next == meet_at) {
      const Row code_row = table + place_of(code);
      for (std::size_t i = 0; i < count; ++i) met |= level[i] == code_row;
      search();
    }
  } else {
    search();
  }
  const int found = code_at(static_cast<std::uint32_t>(level[0] - table));
  return {found, first_[static_cast<std::size_t>(found)], next - at, met};
}

LzwStrings::Run LzwStrings::follow_one(const std::uint8_t* pixels, const std::uint8_t* others,
                                       std::size_t next, const std::uint32_t* row) const {
  const std::uint32_t* const table = table_.data();
  for (;; ++next) {
    const std::uint32_t by_pixel = row[pixels[next]], by_other = row[others[next]];
    if (by_pixel == 0) {
      if (by_other == 0) return {next, row, false};
      row = table + by_other;
    } else {
      if (by_other != 0) return {next, row, true};
      row = table + by_pixel;
    }
  }
}

}  // namespace screen::headless
