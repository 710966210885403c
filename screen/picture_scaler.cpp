#include "picture_scaler.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace screen {
namespace {

constexpr int kWhole = 256;  // a tap's weight when it takes one source pixel alone

// `a` * w / 256 + `b` * (256 - w) / 256, rounded, for each 8-bit channel: two channels at a
// time, each in 16 bits of room.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t v = kWhole - w;
  constexpr std::uint32_t kEven = 0x00FF00FF;
  constexpr std::uint32_t kHalf = 0x00800080;  // rounding, for both channels
  const std::uint32_t even = (((a & kEven) * w + (b & kEven) * v + kHalf) >> 8) & kEven;
  const std::uint32_t odd =
      ((((a >> 8) & kEven) * w + ((b >> 8) & kEven) * v + kHalf) >> 8) & kEven;
  return even | odd << 8;
}

// Each of `count` pixels `factor` times; at a factor known here the compiler writes the
// blocks with vector stores.
template <int kFactor>
void repeat_each(const std::uint32_t* source, int count, std::uint32_t* out) {
  for (int s = 0; s < count; ++s) {
    for (int i = 0; i < kFactor; ++i) out[s * kFactor + i] = source[s];
  }
}

void repeat_each(const std::uint32_t* source, int count, int factor, std::uint32_t* out) {
  switch (factor) {
    case 2:
      return repeat_each<2>(source, count, out);
    case 3:
      return repeat_each<3>(source, count, out);
    case 4:
      return repeat_each<4>(source, count, out);
    case 5:
      return repeat_each<5>(source, count, out);
    default:
      for (int s = 0; s < count; ++s) std::fill_n(out + s * factor, factor, source[s]);
  }
}

}  // namespace

PictureScaler::PictureScaler(int source_width, int source_height, int output_width,
                             int output_height)
    : columns_(taps(source_width, output_width)),
      rows_(taps(source_height, output_height)),
      first_column_reaching_(first_reaching(columns_, source_width)),
      first_column_starting_(first_starting(columns_, source_width)),
      first_row_reaching_(first_reaching(rows_, source_height)),
      first_row_starting_(first_starting(rows_, source_height)),
      factor_(output_width % source_width == 0 &&
                      output_width / source_width * source_height == output_height
                  ? output_width / source_width
                  : 0) {}

std::vector<PictureScaler::Tap> PictureScaler::taps(int source_size, int output_size) {
  if (source_size < 1 || output_size < source_size) {
    throw std::invalid_argument("PictureScaler: the output must be at least the source's size");
  }
  // In units of 1 / (2 * output_size) source pixels, so that everything is a whole number:
  // output pixel x covers [2xN, 2(x+1)N) and source pixel s's centre is at (2s+1)M.
  const long n = source_size;
  const long m = output_size;
  std::vector<Tap> out(static_cast<std::size_t>(output_size));
  for (long x = 0; x < m; ++x) {
    const long start = 2 * x * n;
    const long end = 2 * (x + 1) * n;
    // The first source pixel whose centre is at or after the interval's start.
    const long centred = (start + m - 1) / (2 * m);  // ceil((start - m) / 2m), start >= 0
    const long first = start / (2 * m);
    Tap& tap = out[static_cast<std::size_t>(x)];
    if ((2 * centred + 1) * m < end && centred < n) {
      tap = {static_cast<int>(centred), kWhole};
    } else if (first + 1 >= n) {
      tap = {static_cast<int>(first), kWhole};
    } else {
      // The share of the interval, 2N long, that lies before source pixel first + 1.
      const long before = 2 * (first + 1) * m - start;
      const long weight = std::min<long>(kWhole, (before * kWhole + n) / (2 * n));
      tap = {static_cast<int>(first), static_cast<int>(weight)};
    }
  }
  return out;
}

std::vector<int> PictureScaler::first_reaching(const std::vector<Tap>& taps, int source_size) {
  std::vector<int> out(static_cast<std::size_t>(source_size) + 1, static_cast<int>(taps.size()));
  for (int x = static_cast<int>(taps.size()) - 1; x >= 0; --x) {
    const Tap& tap = taps[static_cast<std::size_t>(x)];
    const int reach = tap.first + (tap.weight < kWhole ? 1 : 0);
    for (int s = 0; s <= reach; ++s) out[static_cast<std::size_t>(s)] = x;
  }
  return out;
}

std::vector<int> PictureScaler::first_starting(const std::vector<Tap>& taps, int source_size) {
  std::vector<int> out(static_cast<std::size_t>(source_size) + 1, static_cast<int>(taps.size()));
  for (int x = static_cast<int>(taps.size()) - 1; x >= 0; --x) {
    const int first = taps[static_cast<std::size_t>(x)].first;
    for (int s = 0; s <= first; ++s) out[static_cast<std::size_t>(s)] = x;
  }
  return out;
}

Rect PictureScaler::output_rect(const Rect& changed) const {
  const int source_width = static_cast<int>(first_column_starting_.size()) - 1;
  const int source_height = static_cast<int>(first_row_starting_.size()) - 1;
  const Rect inside = intersect(changed, {0, 0, source_width, source_height});
  if (inside.width == 0) return {};
  const int left = inside.x, right = inside.x + inside.width;
  const int top = inside.y, bottom = inside.y + inside.height;
  const auto at = [](const std::vector<int>& table, int s) {
    return table[static_cast<std::size_t>(s)];
  };
  const int x0 = at(first_column_reaching_, left);
  const int y0 = at(first_row_reaching_, top);
  return {x0, y0, at(first_column_starting_, right) - x0, at(first_row_starting_, bottom) - y0};
}

void PictureScaler::repeat_row(const std::uint32_t* source_row, int begin, int end,
                               std::uint32_t* row) const {
  // A part of a block at either end, and whole blocks between.
  const int first_whole = (begin + factor_ - 1) / factor_;
  const int last_whole = end / factor_;
  if (first_whole > last_whole) {  // inside one block
    std::fill(row, row + (end - begin), source_row[begin / factor_]);
    return;
  }
  const int head = first_whole * factor_ - begin;
  std::fill(row, row + head, source_row[begin / factor_]);
  repeat_each(source_row + first_whole, last_whole - first_whole, factor_, row + head);
  const int tail = end - last_whole * factor_;
  if (tail > 0) std::fill(row + (end - begin - tail), row + (end - begin), source_row[last_whole]);
}

void PictureScaler::scale_row(const std::uint32_t* source_row, int begin, int end,
                              std::uint32_t* row) const {
  if (factor_ == 1) {
    std::memcpy(row, source_row + begin, static_cast<std::size_t>(end - begin) * sizeof(*row));
    return;
  }
  if (factor_ > 1) {  // blocks of one colour, without a look at the table for each pixel
    repeat_row(source_row, begin, end, row);
    return;
  }
  for (int x = begin; x < end; ++x) {
    const Tap& tap = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t* pixel = source_row + tap.first;
    *row++ = tap.weight == kWhole ? pixel[0] : blend(pixel[0], pixel[1], tap.weight);
  }
}

void PictureScaler::scale(const std::uint32_t* source, int source_pitch, const Rect& out,
                          std::uint32_t* output, int output_pitch) const {
  if (out.width <= 0 || out.height <= 0) return;
  const auto width = static_cast<std::size_t>(out.width);
  if (factor_ > 0) {  // each source row scaled across once, into its block's first row
    const std::uint32_t* first = nullptr;
    for (int y = out.y; y < out.y + out.height; ++y) {
      std::uint32_t* target = output + static_cast<std::ptrdiff_t>(y) * output_pitch + out.x;
      if (first != nullptr && y % factor_ != 0) {
        std::memcpy(target, first, width * sizeof(std::uint32_t));
        continue;
      }
      scale_row(source + static_cast<std::ptrdiff_t>(y / factor_) * source_pitch, out.x,
                out.x + out.width, target);
      first = target;
    }
    return;
  }
  upper_.resize(width);
  lower_.resize(width);
  // The source rows scaled across, kept while consecutive output rows use them.
  int upper_row = -1;
  int lower_row = -1;
  const auto scaled = [&](std::vector<std::uint32_t>& row, int& held, int source_y) {
    if (held != source_y) {
      scale_row(source + static_cast<std::ptrdiff_t>(source_y) * source_pitch, out.x,
                out.x + out.width, row.data());
      held = source_y;
    }
    return row.data();
  };
  for (int y = out.y; y < out.y + out.height; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* target = output + static_cast<std::ptrdiff_t>(y) * output_pitch + out.x;
    if (upper_row != tap.first && lower_row == tap.first) {  // the lower row moves up
      std::swap(upper_, lower_);
      std::swap(upper_row, lower_row);
    }
    const std::uint32_t* upper = scaled(upper_, upper_row, tap.first);
    if (tap.weight == kWhole) {
      std::memcpy(target, upper, width * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* lower = scaled(lower_, lower_row, tap.first + 1);
    for (std::size_t x = 0; x < width; ++x) target[x] = blend(upper[x], lower[x], tap.weight);
  }
}

}  // namespace screen
