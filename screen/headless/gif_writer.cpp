#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "screen/palette.h"

namespace screen::headless {

namespace {

constexpr long long kLongestDelay = 0xFFFF;  // centiseconds: a frame's delay has 16 bits
constexpr int kBitsPerPrimary = 8;
constexpr Rect kWhole = kWholeScreen;

// The palette index of each colour by the top two bits of its components: each of the
// palette's levels (00, 55, AA, FF) has its own, and a colour outside the palette goes to
// the nearest palette colour.
constexpr std::array<std::uint8_t, 64> make_index_table() {
  std::array<std::uint8_t, 64> table{};
  for (int code = 0; code < 64; ++code) {
    const int r = (code >> 4) * 0x55, g = (code >> 2 & 3) * 0x55, b = (code & 3) * 0x55;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
      const int dr = kPalette[i].r - r, dg = kPalette[i].g - g, db = kPalette[i].b - b;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < best_distance) {
        best_distance = distance;
        table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(i);
      }
    }
  }
  return table;
}
constexpr std::array<std::uint8_t, 64> kIndexOf = make_index_table();

// The top two bits of R, G and B side by side: one multiply moves each pair to its place,
// the partial products falling on bits of their own, without carries. The pixel is read as
// one word, R in its lowest byte.
std::uint8_t index_of(const std::uint8_t* rgba) {
  std::uint32_t pixel;
  std::memcpy(&pixel, rgba, sizeof pixel);
  if constexpr (std::endian::native == std::endian::big) pixel = __builtin_bswap32(pixel);
  constexpr std::uint64_t kGather = 1ULL << 24 | 1ULL << 14 | 1ULL << 4;
  return kIndexOf[static_cast<std::size_t>((pixel & 0xC0C0C0U) * kGather >> 26 & 63)];
}

std::size_t offset(int x, int y) {
  return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
}

long long centiseconds(double seconds) {
  return std::llround(seconds * 100);
}

// The smallest rectangle around the points added to it.
struct Bounds {
  int left = kWidth, top = kHeight, right = 0, bottom = 0;  // right and bottom exclusive
  // The pixels from `x` to `last` of row `y`.
  void add(int x, int last, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, last + 1);
    bottom = std::max(bottom, y + 1);
  }
  Rect rect() const { return right > left ? Rect{left, top, right - left, bottom - top} : Rect{}; }
};

int write_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length),
                                      static_cast<std::FILE*>(gif->UserData)));
}

// giflib's reason, or the system's for a failed write (`write_error`, when known).
GifError error_of(int code, int write_error) {
  if ((code == E_GIF_ERR_WRITE_FAILED || code == E_GIF_ERR_DISK_IS_FULL) && write_error != 0)
    return GifError(std::strerror(write_error));
  return GifError(GifErrorString(code));
}

}  // namespace

void GifWriter::GifCloser::operator()(GifFileType* gif) const {
  EGifCloseFile(gif, nullptr);
}

GifWriter::GifWriter(const std::filesystem::path& path) try
    : file_(path),
      latest_(std::make_unique<Canvas>()),
      latest_rgba_(std::make_unique<Frame>()),
      shown_(std::make_unique<Canvas>()),
      drawn_(std::make_unique<Canvas>()) {
  int error = 0;
  gif_.reset(EGifOpen(file_.stream(), write_bytes, &error));
  if (!gif_) throw error_of(error, file_.write_error());
  EGifSetGifVersion(gif_.get(), true);
  put_screen();
  put_looping();
} catch (const OutputError& e) {
  throw GifError(e.what());
}

GifWriter::~GifWriter() = default;

void GifWriter::add(const Frame& frame, std::span<const Rect> changed, double seconds) {
  const long long start = centiseconds(seconds);
  const bool first = !latest_start_;
  if (!first && start > *latest_start_) settle();
  // The GIF starts at time 0, with the first picture.
  if (first || start > *latest_start_) latest_start_ = first ? 0 : start;
  for (const Rect& change : first ? std::span<const Rect>(&kWhole, 1) : changed) {
    const Rect rect = intersect(change, kWhole);
    take(frame, rect);
    dirty_.mark_rect(rect);
  }
}

// The pixels of `rect` of `frame` into latest_: only those that differ from the picture added
// before, since a change of the screen mostly redraws what was there.
void GifWriter::take(const Frame& frame, const Rect& rect) {
  constexpr int kRun = 8;  // pixels compared at once
  constexpr std::size_t kRunBytes = kRun * Frame::kBytesPerPixel;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x, right = rect.x + rect.width; x < right; x += kRun) {
      const auto length = static_cast<std::size_t>(std::min(kRun, right - x));
      const std::size_t at = offset(x, y);
      const std::uint8_t* now = &frame.rgba[at * Frame::kBytesPerPixel];
      std::uint8_t* kept = &latest_rgba_->rgba[at * Frame::kBytesPerPixel];
      const bool same = length == kRun
                            ? std::memcmp(now, kept, kRunBytes) == 0
                            : std::memcmp(now, kept, length * Frame::kBytesPerPixel) == 0;
      if (same) continue;
      if (length == kRun)
        std::memcpy(kept, now, kRunBytes);
      else
        std::memcpy(kept, now, length * Frame::kBytesPerPixel);
      for (std::size_t i = 0; i < length; ++i)
        (*latest_)[at + i] = index_of(now + i * Frame::kBytesPerPixel);
    }
  }
}

void GifWriter::finish(double seconds) {
  if (!latest_start_) latest_start_ = 0;  // nothing added: the blank screen
  settle();
  write(*pending_, std::max(centiseconds(seconds) - pending_->start, 0LL));
  int error = 0;
  if (EGifCloseFile(gif_.release(), &error) == GIF_ERROR)
    throw error_of(error, file_.write_error());
  try {
    file_.commit();
  } catch (const OutputError& e) {
    throw GifError(e.what());
  }
}

// The picture last added, as it stood at its time, becomes the pending frame; the frame
// pending until then is written, now that its end is known. A picture that differs nowhere
// leaves the pending frame to go on.
void GifWriter::settle() {
  const Change change = pending_ ? difference() : Change{kWhole, 0};
  const Rect& rect = change.rect;
  dirty_.clear();
  if (rect.width == 0) return;
  if (pending_) write(*pending_, *latest_start_ - pending_->start);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::memcpy(&(*shown_)[offset(rect.x, y)], &(*latest_)[offset(rect.x, y)],
                static_cast<std::size_t>(rect.width));
  }
  pending_ = Pending{change, *latest_start_};
}

// Where latest_ differs from shown_: they can only differ in the cells marked dirty.
GifWriter::Change GifWriter::difference() const {
  Bounds bounds;
  std::uint32_t colours = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!dirty_.marked({column, row})) continue;
      for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
        const std::size_t at = offset(column * kCellWidth, y);
        if (std::memcmp(&(*latest_)[at], &(*shown_)[at], kCellWidth) == 0) continue;
        int first = kCellWidth, last = 0;  // of the pixels that differ in the cell's row
        for (int x = 0; x < kCellWidth; ++x) {
          const std::size_t i = at + static_cast<std::size_t>(x);
          if ((*latest_)[i] == (*shown_)[i]) continue;
          first = std::min(first, x);
          last = x;
          colours |= 1U << (*latest_)[i];
        }
        bounds.add(column * kCellWidth + first, column * kCellWidth + last, y);
      }
    }
  }
  return {bounds.rect(), colours};
}

void GifWriter::write(const Pending& frame, long long delay) {
  put_image(frame.change, std::min(delay, kLongestDelay));
  // A longer delay goes on in frames of one unchanged pixel.
  const Rect& rect = frame.change.rect;
  for (delay -= kLongestDelay; delay > 0; delay -= kLongestDelay)
    put_image({{rect.x, rect.y, 1, 1}, 0}, std::min(delay, kLongestDelay));
}

// The frame of the change's rectangle of shown_. Unless it is the first (nothing shows yet)
// or needs all sixteen colours for what changed, a pixel that a decoder already shows as it
// is may be transparent or keep its colour: each takes what makes the LZW strings longer.
// The colours that change are those where latest_ differed from shown_ when it was settled,
// since shown_ differs from drawn_ just there until the frame is drawn.
void GifWriter::put_image(const Change& change, long long delay) {
  const Rect& rect = change.rect;
  // A colour that no pixel that changes takes, if one is left.
  const int unused = std::countr_one(change.colours);
  const int transparent =
      started_ && unused < static_cast<int>(kPalette.size()) ? unused : NO_TRANSPARENT_COLOR;
  const GraphicsControlBlock control{DISPOSE_DO_NOT, false, static_cast<int>(delay), transparent};
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  put_descriptor(rect);

  const auto width = static_cast<std::size_t>(rect.width);
  const LzwStrings::Image image = strings_.image(width * static_cast<std::size_t>(rect.height));
  for (int y = rect.y, row = 0; y < rect.y + rect.height; ++y, ++row) {
    const std::size_t at = offset(rect.x, y);
    const std::uint8_t* now = &(*shown_)[at];
    const std::uint8_t* before = &(*drawn_)[at];
    std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>(row) * width];
    std::uint8_t* other = &image.others[static_cast<std::size_t>(row) * width];
    if (transparent == NO_TRANSPARENT_COLOR) {
      std::memcpy(pixel, now, width);
      std::memset(other, LzwStrings::kNoOther, width);
    } else {
      const auto none = static_cast<std::uint8_t>(transparent);
      for (std::size_t x = 0; x < width; ++x) {
        const bool kept = now[x] == before[x];
        pixel[x] = kept ? none : now[x];
        // A pixel kept in the transparent index's own colour has no other index.
        other[x] = kept && now[x] != none ? now[x] : LzwStrings::kNoOther;
      }
    }
    std::memcpy(&(*drawn_)[at], now, width);
  }
  strings_.encode(codes_);
  put_bytes(codes_.finish());
  started_ = true;
}

// The image descriptor of a frame of `rect`, in the global colour table, rows in order.
void GifWriter::put_descriptor(const Rect& rect) {
  const auto low = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
  const auto high = [](int value) { return static_cast<std::uint8_t>(value >> 8); };
  const std::uint8_t descriptor[] = {',',
                                     low(rect.x),
                                     high(rect.x),
                                     low(rect.y),
                                     high(rect.y),
                                     low(rect.width),
                                     high(rect.width),
                                     low(rect.height),
                                     high(rect.height),
                                     0};
  put_bytes(descriptor);
}

void GifWriter::put_bytes(std::span<const std::uint8_t> bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.stream()) != bytes.size())
    throw GifError(std::strerror(file_.write_error() != 0 ? file_.write_error() : EIO));
}

void GifWriter::put_screen() {
  std::array<GifColorType, kPalette.size()> colours{};
  for (std::size_t i = 0; i < kPalette.size(); ++i)
    colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
      GifMakeMapObject(static_cast<int>(colours.size()), colours.data()), GifFreeMapObject);
  if (!map) throw GifError(GifErrorString(E_GIF_ERR_NOT_ENOUGH_MEM));
  check(EGifPutScreenDesc(gif_.get(), kWidth, kHeight, kBitsPerPrimary, 0, map.get()));
}

// The NETSCAPE2.0 application extension: play the frames over and over.
void GifWriter::put_looping() {
  static constexpr char kApplication[] = "NETSCAPE2.0";
  static constexpr GifByteType kForever[] = {1, 0, 0};  // sub-block 1: a loop count of 0
  check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
  check(EGifPutExtensionBlock(gif_.get(), sizeof kApplication - 1, kApplication));
  check(EGifPutExtensionBlock(gif_.get(), sizeof kForever, kForever));
  check(EGifPutExtensionTrailer(gif_.get()));
}

void GifWriter::check(int result) const {
  if (result == GIF_ERROR) throw error_of(gif_->Error, file_.write_error());
}

}  // namespace screen::headless
