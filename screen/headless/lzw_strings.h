#pragma once
// A GIF image's LZW encoder for the sixteen colours of the palette, whose pixels may take
// either of two indices where the picture allows both: it takes those that make the strings
// few and long. It goes on with a string while its table holds the string and the next pixel
// (each entry is a string it met and the pixel after it), and starts a new table, with a clear
// code, once its codes run out. Where the choice is free, each string is the longest that the
// table holds. Either choice shows the same picture, since both indices are drawn alike.
//
// One LzwStrings serves every frame of a GIF: image() gives the buffers that the frame's pixels
// go into, and each encode() starts a table of its own, as a decoder does for each image,
// clearing just the entries that the one before made.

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

  static constexpr int kColours = static_cast<int>(kPalette.size());  // 4-bit codes
  static constexpr int kMinimumCodeSize = 4;                          // the colours' bits
  // In `others`: the pixel has no other index.
  static constexpr std::uint8_t kNoOther = kColours;

  // An image's pixels, and for each the other index it may take instead, or kNoOther.
  struct Image {
    std::span<std::uint8_t> pixels, others;
  };
  // The buffers for an image of `size` pixels, for encode(); their contents are not kept.
  Image image(std::size_t size);
  // The LZW data of the image last given by image(), put into `codes` from its start to its
  // end code.
  void encode(LzwCodeWriter& codes);

 private:
  // A string's place is where its row starts in the table: its code times kRow. A row holds
  // the places of the strings one pixel longer, by the pixel, 0 where the table has none (no
  // string is made with code 0), and has room for kNoOther, which it never holds: where a
  // pixel has no other index, its other string is never found, and the search need not ask
  // whether it has. Places rather than codes, so that the search goes from a string to a
  // longer one with one load.
  static constexpr std::size_t kRow = kColours + 1;
  static constexpr int kLongestWidth = 12;  // bits
  static constexpr int kCodes = 1 << kLongestWidth;
  static constexpr int kClear = kColours, kEnd = kColours + 1;
  static constexpr int kFirstFree = kColours + 2;
  static constexpr int kFirstWidth = kMinimumCodeSize + 1;  // bits
  static constexpr std::size_t kWidest = 64;                // strings followed at once

  static std::uint32_t place_of(int code) { return static_cast<std::uint32_t>(code) * kRow; }
  static int code_at(std::uint32_t place) { return static_cast<int>(place / kRow); }

  // The longest string that the table holds and the pixels allow from a point.
  struct Match {
    int code;
    std::uint8_t first;  // its first pixel
    std::size_t length;  // pixels
    bool met;            // whether the search went through the string it was asked about
  };

  // An empty table: the entries of the codes made in the one before are cleared.
  void new_table();
  // The entry for `code` and one pixel more, or a new table when the codes have run out
  // (true), its clear code put into `codes`.
  bool add(int code, std::uint8_t pixel, LzwCodeWriter& codes);

  // `match`, the longest string from `at`, once the table has the entry that follows the
  // string before it.
  Match after_entry(std::size_t at, const Match& before, const Match& match, LzwCodeWriter& codes);

  // The longest string in the table that the pixels from `at` allow, its first pixel `first`
  // unless that is -1, following every string they allow level by level; whether it went
  // through the string of `code`, `length` pixels long.
  Match longest(std::size_t at, int first, int code, std::size_t length);
  // Follows the one string whose row is `row` from pixel `next` while it goes on in exactly
  // one way; where it stopped, its row there, and whether it goes on in two ways there.
  struct Run {
    std::size_t next;
    const std::uint32_t* row;
    bool forks;
  };
  Run follow_one(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t next,
                 const std::uint32_t* row) const;

  std::vector<std::uint32_t> table_;
  std::vector<std::uint8_t> first_;   // each code's first pixel
  std::vector<std::uint32_t> entry_;  // where each code made is in the table
  // The image, and after its last pixel one of kNoOther in both, which no string goes on
  // through: the search stops there without asking where the image ends.
  std::vector<std::uint8_t> pixels_, others_;
  std::size_t size_ = 0;
  int free_ = kFirstFree;
  int width_ = kFirstWidth;  // bits of the next code
};

}  // namespace screen::headless
