#include "lzw_strings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace screen::headless {

LzwStrings::LzwStrings() : table_(static_cast<std::size_t>(kCodes) * kRow, Entry{-1, 0}) {}

void LzwStrings::encode(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> others,
                        LzwCodeWriter& codes) {
  codes.start(kMinimumCodeSize);
  new_table();
  codes.put(kClear, width_);
  Match before{-1, 0, 0, false};  // the string before
  for (std::size_t at = 0; at < pixels.size();) {
    Match match = longest(pixels, others, at, others[at] == kNoOther ? pixels[at] : -1, before.code,
                          before.length);
    if (before.code >= 0) match = after_entry(pixels, others, at, before, match, codes);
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
LzwStrings::Match LzwStrings::after_entry(std::span<const std::uint8_t> pixels,
                                          std::span<const std::uint8_t> others, std::size_t at,
                                          const Match& before, const Match& match,
                                          LzwCodeWriter& codes) {
  if (add(before.code, match.first, codes)) return {match.first, match.first, 1, false};
  if (!match.met || before.first != match.first || before.length + 1 < match.length) return match;
  const std::size_t end = at + before.length;
  if (end < pixels.size() && (pixels[end] == match.first || others[end] == match.first))
    return {free_ - 1, match.first, before.length + 1, false};
  return match;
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
    table_[static_cast<std::size_t>(code) * kRow + pixel] = {static_cast<std::int16_t>(free_++),
                                                             generation_};
    return false;
  }
  codes.put(kClear, width_);
  new_table();
  return true;
}

LzwStrings::Match LzwStrings::longest(std::span<const std::uint8_t> pixels,
                                      std::span<const std::uint8_t> others, std::size_t at,
                                      int first, int code, std::size_t length) const {
  // A string followed: its code in the low 16 bits, its first pixel above them. A level
  // holds at most two strings for each of the kWidest first of the one before.
  static constexpr std::size_t kLevel = 2 * kWidest;
  std::array<std::uint32_t, kLevel> one, two;
  std::uint32_t* level = one.data();
  std::uint32_t* next_level = two.data();
  std::size_t count = 0;
  // The string of `code` can only be met among the strings of its own length, which end
  // before `meet_at`.
  const std::size_t meet_at = at + length;
  bool met = false;
  const auto meet = [&] {
    for (std::size_t i = 0; i < count; ++i) met |= static_cast<int>(level[i] & 0xFFFF) == code;
  };
  const auto start = [&](std::uint8_t pixel) {
    level[count++] = static_cast<std::uint32_t>(pixel) * 0x10001;
  };
  if (first >= 0) {
    start(static_cast<std::uint8_t>(first));
  } else {
    start(pixels[at]);
    start(others[at]);
  }
  std::size_t next = at + 1;
  if (next == meet_at) meet();
  const Entry* const table = table_.data();
  const std::uint16_t generation = generation_;
  const std::size_t size = pixels.size();
  while (next < size) {
    if (count == 1) {
      // One string followed, as mostly: in a loop of its own, that stops where the string of
      // `code` may end.
      const std::uint32_t first_bits = level[0] & 0xFFFF0000;
      Run run{next, level[0] & 0xFFFF, false};
      if (next < meet_at && meet_at <= size) {
        run = follow_one(pixels.data(), others.data(), next, meet_at, run.string);
        if (run.next == meet_at && !run.forks) {
          met |= static_cast<int>(run.string) == code;
          if (run.next < size)
            run = follow_one(pixels.data(), others.data(), run.next, size, run.string);
        }
      } else {
        run = follow_one(pixels.data(), others.data(), next, size, run.string);
      }
      next = run.next;
      level[0] = static_cast<std::uint32_t>(run.string) | first_bits;
      if (!run.forks) break;
    }
    const std::uint8_t pixel = pixels[next], other = others[next];
    std::size_t made = 0;
    const auto follow = [&](std::uint32_t string, const Entry* row, std::uint8_t with) {
      const Entry e = row[with];
      if (e.generation != generation) return;
      next_level[made++] = static_cast<std::uint16_t>(e.code) | (string & 0xFFFF0000);
    };
    for (std::size_t i = 0; i < count; ++i) {
      const Entry* row = table + static_cast<std::size_t>(level[i] & 0xFFFF) * kRow;
      follow(level[i], row, other);
      follow(level[i], row, pixel);
    }
    if (made == 0) break;
    std::swap(level, next_level);
    count = std::min(made, kWidest);
    if (++next == meet_at) meet();
  }
  return {static_cast<int>(level[0] & 0xFFFF), static_cast<std::uint8_t>(level[0] >> 16), next - at,
          met};
}

LzwStrings::Run LzwStrings::follow_one(const std::uint8_t* pixels, const std::uint8_t* others,
                                       std::size_t next, std::size_t end,
                                       std::size_t string) const {
  const Entry* const table = table_.data();
  const std::uint16_t generation = generation_;
  for (; next < end; ++next) {
    const Entry* row = table + string * kRow;
    const Entry by_pixel = row[pixels[next]], by_other = row[others[next]];
    const bool has_pixel = by_pixel.generation == generation;
    const bool has_other = by_other.generation == generation;
    if (has_pixel == has_other) return {next, string, has_pixel};
    string = static_cast<std::uint16_t>(has_pixel ? by_pixel.code : by_other.code);
  }
  return {next, string, false};
}

}  // namespace screen::headless
