#pragma once
// A GIF image's LZW encoder for the sixteen colours of the palette, whose pixels may take
// either of two indices where the picture allows both: it takes those that make the strings
// few and long. It goes on with a string while its table holds the string and the next pixel
// (each entry is a string it met and the pixel after it), and starts a new table, with a clear
// code, once its codes run out. Where the choice is free, each string is the longest that the
// table holds. Either choice shows the same picture, since both indices are drawn alike.
//
// One LzwStrings serves every frame of a GIF: each encode() starts a table of its own, as a
// decoder does for each image, without clearing the memory of the one before.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "lzw_code_writer.h"
#include "screen/palette.h"

namespace screen::headless {

class LzwStrings {
 public:
  LzwStrings();

  // The LZW data of an image of `pixels`, put into `codes` from its start to its end code.
  // Where `pixels` and `others` differ, the pixel may be either; the first pixel of each string
  // is left in `pixels` as chosen.
  void encode(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> others,
              LzwCodeWriter& codes);

  static constexpr int kMinimumCodeSize = 4;  // the sixteen colours' bits

 private:
  static constexpr int kColours = static_cast<int>(kPalette.size());  // 4-bit codes
  static constexpr int kLongestWidth = 12;                            // bits
  static constexpr int kCodes = 1 << kLongestWidth;
  static constexpr int kClear = kColours, kEnd = kColours + 1;
  static constexpr int kFirstFree = kColours + 2;
  static constexpr int kFirstWidth = kMinimumCodeSize + 1;  // bits
  static constexpr std::size_t kWidest = 64;                // strings followed at once

  // An entry holds a code only when it was made in the table of `generation`: starting a
  // table is one increment, not a fill of all 64 K entries.
  struct Entry {
    std::int16_t code;
    std::uint16_t generation;
  };
  // A string in the table that the pixels from a point allow: its code, its last pixel and
  // the string it extends (an index into nodes_, -1 for a single pixel).
  struct Node {
    int code;
    int parent;
    std::uint8_t pixel;
  };
  struct Match {
    std::size_t node;    // into nodes_
    std::size_t length;  // pixels
  };

  // The code of the string `code` and one pixel more, or -1 when the table has none.
  int code_of(int code, std::uint8_t pixel) const {
    const Entry& e = table_[static_cast<std::size_t>(code) * kColours + pixel];
    return e.generation == generation_ ? e.code : -1;
  }

  // An empty table.
  void new_table();
  // The entry for `code` and one pixel more, or a new table when the codes have run out
  // (true), its clear code put into `codes`.
  bool add(int code, std::uint8_t pixel, LzwCodeWriter& codes);

  // Whether the last longest() went through the string of `code`.
  bool met(int code) const { return met_[static_cast<std::size_t>(code)] == search_; }

  // The first pixel of a string that longest() found.
  std::uint8_t first_of(const Match& match) const;

  void push(int code, int parent, std::uint8_t pixel);

  // The longest string in the table that the pixels from `at` allow (the first pixel as
  // `pixels` has it when `fixed`), following the strings level by level.
  Match longest(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> others,
                std::size_t at, bool fixed);

  std::vector<Entry> table_;
  std::uint16_t generation_ = 0;
  int free_ = kFirstFree;
  int width_ = kFirstWidth;  // bits of the next code
  std::vector<Node> nodes_;  // the first count_ are the last longest()'s
  std::size_t count_ = 0;
  std::vector<std::uint32_t> met_;  // by code: the search that last went through it
  std::uint32_t search_ = 0;
};

}  // namespace screen::headless
