#pragma once
// The recorder's --gif: an animated GIF (GIF89a, 640 x 400, looping) of the frames it is
// given: giflib writes its header and extensions, LzwStrings the frames' LZW data. The global
// colour table is the sixteen colours of the palette.
//
// The first picture shows from time 0; each picture lasts until the next one's time, in
// whole centiseconds rounded from the times themselves, so that rounding never adds up: the
// GIF lasts exactly as long as the times say. Pictures within one centisecond come out as the last
// of them; a picture that differs nowhere from the one before adds only its time to it; a GIF frame
// holds just the bounding box of the pixels that differ from the one before. Within it, a pixel
// that stays as it was is transparent (an index that the frame's changes do not take) or keeps
// its colour, whichever makes the LZW strings longer; the previous frame is left in place.
//
// The file is written under a temporary name beside its destination and put in place by
// finish(); a writer destroyed before that leaves no file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "lzw_code_writer.h"
#include "lzw_strings.h"
#include "replacing_file.h"
#include "screen/change_map.h"
#include "screen/frame.h"
#include "screen/geometry.h"

struct GifFileType;

namespace screen::headless {

// A GIF that could not be written; the message says why, without the file's name.
class GifError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GifWriter {
 public:
  // Starts the GIF that finish() puts at `path`. Throws GifError.
  explicit GifWriter(const std::filesystem::path& path);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // The picture from `seconds` on: `frame`, which differs from the picture before only
  // within `changed` (the first one is taken whole). Times never go back. Throws GifError.
  void add(const Frame& frame, std::span<const Rect> changed, double seconds);
  // Ends the last picture at `seconds` and puts the GIF in its place. Throws GifError.
  void finish(double seconds);

 private:
  // A picture as palette indices, one byte a pixel, rows top first.
  using Canvas = std::array<std::uint8_t, static_cast<std::size_t>(kWidth) * kHeight>;
  // Where a picture differs from the one before: the rectangle around the pixels that do, and
  // a bit for each colour they take.
  struct Change {
    Rect rect;
    std::uint32_t colours;
  };
  // The GIF frame whose end is not known yet: its change of shown_, from `start`.
  struct Pending {
    Change change;
    long long start;  // centiseconds
  };

  void take(const Frame& frame, const Rect& rect);
  void settle();
  Change difference() const;
  void write(const Pending& frame, long long delay);
  void put_image(const Change& change, long long delay);
  void put_descriptor(const Rect& rect);
  void put_bytes(std::span<const std::uint8_t> bytes);
  void put_screen();
  void put_looping();
  void check(int result) const;

  struct GifCloser {
    void operator()(GifFileType* gif) const;
  };

  ReplacingFile file_;
  std::unique_ptr<GifFileType, GifCloser> gif_;  // closed before file_, which it writes to
  std::unique_ptr<Canvas> latest_;               // the picture last added
  std::unique_ptr<Frame> latest_rgba_;           // the same, as it came
  std::unique_ptr<Canvas> shown_;          // what a decoder shows once the pending frame is drawn
  std::unique_ptr<Canvas> drawn_;          // what it shows once the frames written are drawn
  bool started_ = false;                   // whether a frame has been written
  ChangeMap dirty_;                        // cells where they may differ
  std::optional<long long> latest_start_;  // centiseconds
  std::optional<Pending> pending_;
  // Kept from frame to frame so that a frame allocates nothing.
  LzwStrings strings_;
  LzwCodeWriter codes_;
};

}  // namespace screen::headless
