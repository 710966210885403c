#include "lzw_strings.h"

#include <algorithm>
#include <limits>

namespace screen::headless {

LzwStrings::LzwStrings()
    : table_(static_cast<std::size_t>(kCodes) * kColours, Entry{-1, 0}),
      met_(static_cast<std::size_t>(kCodes), 0) {}

void LzwStrings::encode(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> others,
                        LzwCodeWriter& codes) {
  codes.start(kMinimumCodeSize);
  new_table();
  codes.put(kClear, width_);
  int before = -1;  // the code of the string before
  for (std::size_t at = 0; at < pixels.size();) {
    Match match = longest(pixels, others, at, pixels[at] == others[at]);
    // A decoder adds the string before and this one's first pixel before it goes on: the
    // new entry, or a new table, can make this string longer.
    pixels[at] = first_of(match);
    if (before >= 0 && (add(before, pixels[at], codes) || met(before)))
      match = longest(pixels, others, at, true);
    before = nodes_[match.node].code;
    codes.put(before, width_);
    at += match.length;
  }
  // A decoder widens its codes once it has made the entry that needs the next bit, and it
  // has made one for the last string too.
  if (free_ == 1 << width_ && width_ < kLongestWidth) ++width_;
  codes.put(kEnd, width_);
}

void LzwStrings::new_table() {
  free_ = kFirstFree;
  width_ = kFirstWidth;
  if (generation_ < std::numeric_limits<std::uint16_t>::max()) {
    ++generation_;
    return;
  }
  std::ranges::fill(table_, Entry{-1, 0});
  generation_ = 1;
}

bool LzwStrings::add(int code, std::uint8_t pixel, LzwCodeWriter& codes) {
  // The last code stays unmade, so that a decoder never meets a full table.
  if (free_ < kCodes - 1) {
    // The code after the one whose entry this is may be this one: it needs its bits.
    if (free_ == 1 << width_) ++width_;
    table_[static_cast<std::size_t>(code) * kColours + pixel] = {static_cast<std::int16_t>(free_++),
                                                                 generation_};
    return false;
  }
  codes.put(kClear, width_);
  new_table();
  return true;
}

std::uint8_t LzwStrings::first_of(const Match& match) const {
  std::size_t i = match.node;
  while (nodes_[i].parent >= 0) i = static_cast<std::size_t>(nodes_[i].parent);
  return nodes_[i].pixel;
}

void LzwStrings::push(int code, int parent, std::uint8_t pixel) {
  nodes_[count_++] = {code, parent, pixel};
  met_[static_cast<std::size_t>(code)] = search_;
}

LzwStrings::Match LzwStrings::longest(std::span<const std::uint8_t> pixels,
                                      std::span<const std::uint8_t> others, std::size_t at,
                                      bool fixed) {
  if (++search_ == 0) {  // the stamps came round: forget them all
    std::ranges::fill(met_, 0);
    search_ = 1;
  }
  count_ = 0;
  if (nodes_.size() < 2) nodes_.resize(2);
  push(pixels[at], -1, pixels[at]);
  if (!fixed && others[at] != pixels[at]) push(others[at], -1, others[at]);
  Match match{0, 1};
  // The loop keeps the search's state in locals: stores through the nodes cannot then make
  // the compiler load it again.
  const Entry* const table = table_.data();
  const std::uint16_t generation = generation_;
  std::uint32_t* const met = met_.data();
  const std::uint32_t search = search_;
  std::size_t count = count_;
  for (std::size_t next = at + 1; next < pixels.size(); ++next) {
    const std::size_t end = count;
    // A level adds at most two strings to each of at most kWidest + 1 strings of the one
    // before, and stops once it has kWidest.
    if (nodes_.size() < end + 2 * kWidest + 2) nodes_.resize(2 * (end + 2 * kWidest + 2));
    Node* const nodes = nodes_.data();
    const std::uint8_t pixel = pixels[next], other = others[next];
    const auto follow = [&](std::size_t parent, std::uint8_t with) {
      const Entry& e = table[static_cast<std::size_t>(nodes[parent].code) * kColours + with];
      if (e.generation != generation) return;
      nodes[count++] = {e.code, static_cast<int>(parent), with};
      met[static_cast<std::size_t>(e.code)] = search;
    };
    for (std::size_t i = match.node; i < end && count - end < kWidest; ++i) {
      if (other != pixel) follow(i, other);
      follow(i, pixel);
    }
    if (count == end) break;
    match = {end, match.length + 1};
  }
  count_ = count;
  return match;
}

}  // namespace screen::headless
