#include "lzw_strings.h"

#include <algorithm>

namespace screen::headless {

LzwStrings::LzwStrings() : table_(std::make_unique<Table>()) {
  table_->fill(-1);
}

void LzwStrings::choose(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> others) {
  int before = -1;  // the code of the string before
  for (std::size_t at = 0; at < pixels.size();) {
    Match match = longest(pixels, others, at, pixels[at] == others[at]);
    // The encoder adds the string before and this one's first pixel before it goes on:
    // the new entry, or a new table, can make this string longer.
    pixels[at] = first_of(match);
    if (before >= 0 && (add(before, pixels[at]) || met(before)))
      match = longest(pixels, others, at, true);
    for (std::size_t i = match.node, end = at + match.length; end-- > at;) {
      pixels[end] = nodes_[i].pixel;
      i = static_cast<std::size_t>(nodes_[i].parent);
    }
    before = nodes_[match.node].code;
    at += match.length;
  }
}

bool LzwStrings::add(int code, std::uint8_t pixel) {
  if (free_ < kCodes - 1) {
    entry(code, pixel) = static_cast<std::int16_t>(free_++);
    return false;
  }
  table_->fill(-1);
  free_ = kFirstFree;
  return true;
}

bool LzwStrings::met(int code) const {
  return std::ranges::any_of(nodes_, [code](const Node& node) { return node.code == code; });
}

std::uint8_t LzwStrings::first_of(const Match& match) const {
  std::size_t i = match.node;
  while (nodes_[i].parent >= 0) i = static_cast<std::size_t>(nodes_[i].parent);
  return nodes_[i].pixel;
}

LzwStrings::Match LzwStrings::longest(std::span<const std::uint8_t> pixels,
                                      std::span<const std::uint8_t> others, std::size_t at,
                                      bool fixed) {
  nodes_.clear();
  nodes_.push_back({pixels[at], -1, pixels[at]});
  if (!fixed && others[at] != pixels[at]) nodes_.push_back({others[at], -1, others[at]});
  Match match{0, 1};
  for (std::size_t next = at + 1; next < pixels.size(); ++next) {
    const std::size_t end = nodes_.size();
    for (std::size_t i = match.node; i < end && nodes_.size() - end < kWidest; ++i) {
      for (const std::uint8_t pixel : {others[next], pixels[next]}) {
        if (const int code = entry(nodes_[i].code, pixel); code >= 0)
          nodes_.push_back({code, static_cast<int>(i), pixel});
        if (pixels[next] == others[next]) break;
      }
    }
    if (nodes_.size() == end) break;
    match = {end, match.length + 1};
  }
  return match;
}

}  // namespace screen::headless
