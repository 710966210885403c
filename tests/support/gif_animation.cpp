/*
 * Decodes a whole GIF through giflib into plain structs and replays it on an RGB canvas. read_gif
 * copies the tables, the loop count and the frames out of giflib's memory, so the animation
 * outlives the handle. play works from that copy alone: one canvas is carried from frame to frame,
 * and each frame is painted, shown and then disposed of before the next.
 */
#include "gif_animation.h"

#include <gif_lib.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace kikaku_test {

namespace {

// Closes the handle on each way out of read_gif, a failed slurp included.
struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// A null map gives an empty table, which play takes as the sign to use the global one.
GifColours colours_of(const ColorMapObject* map) {
  GifColours colours;
  for (int i = 0; map != nullptr && i < map->ColorCount; ++i)
    colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  return colours;
}

GifFrame frame_of(GifFileType* gif, int index) {
  const SavedImage& image = gif->SavedImages[index];
  const GifImageDesc& desc = image.ImageDesc;
  GifFrame frame{desc.Left,
                 desc.Top,
                 desc.Width,
                 desc.Height,
                 0,
                 DISPOSAL_UNSPECIFIED,
                 NO_TRANSPARENT_COLOR,
                 colours_of(desc.ColorMap),
                 {}};
  frame.indices.assign(image.RasterBits,
                       image.RasterBits + static_cast<std::size_t>(desc.Width * desc.Height));
  GraphicsControlBlock control;
  // This fails for a frame without a graphics control block; the defaults above then stand: no
  // delay, no disposal, no transparent index.
  if (DGifSavedExtensionToGCB(gif, index, &control) == GIF_OK) {
    frame.delay = control.DelayTime;
    frame.disposal = control.DisposalMode;
    frame.transparent = control.TransparentColor;
  }
  return frame;
}

// The loop count of a NETSCAPE2.0 extension among the blocks before the first image.
std::optional<int> loops_of(const SavedImage& first) {
  // The name and its data are neighbouring blocks, so the scan goes by pairs and stops one short
  // of the end. The count is little-endian: data bytes 1, 0, 1 give 256.
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& application = first.ExtensionBlocks[i];
    const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
    if (application.Function == APPLICATION_EXT_FUNC_CODE && application.ByteCount == 11 &&
        std::memcmp(application.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
        data.Bytes[0] == 1)
      return data.Bytes[1] | data.Bytes[2] << 8;
  }
  return std::nullopt;
}

// Paints `frame` onto `canvas`, in its own colours but for its transparent pixels, or all in
// `fill`.
void paint(RgbImage& canvas, const GifFrame& frame, const GifColours& colours,
           const std::array<std::uint8_t, 3>* fill = nullptr) {
  // Clips at the right and bottom edges, while the index still steps by the full frame width. A
  // frame 4 wide at left 8 on a canvas 10 wide paints x 0 and 1, and its next row starts at index
  // 4.
  for (int y = 0; y < frame.height && frame.top + y < canvas.height; ++y) {
    for (int x = 0; x < frame.width && frame.left + x < canvas.width; ++x) {
      const std::size_t index = frame.indices.at(static_cast<std::size_t>(y * frame.width + x));
      // A fill ignores transparency, so disposal clears the frame's whole rectangle.
      if (fill == nullptr && static_cast<int>(index) == frame.transparent) continue;
      const std::size_t at =
          static_cast<std::size_t>((frame.top + y) * canvas.width + frame.left + x);
      std::memcpy(&canvas.rgb.at(at * 3), fill != nullptr ? fill->data() : colours.at(index).data(),
                  3);
    }
  }
}

}  // namespace

std::optional<GifAnimation> read_gif(const std::filesystem::path& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  // A file without images is refused too, since the loop count is read from SavedImages[0].
  if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount == 0) return std::nullopt;

  GifAnimation animation;
  // The stamp as the file has it: giflib's decoder reports what it understood.
  animation.version.resize(6);
  std::ifstream(path, std::ios::binary).read(animation.version.data(), 6);
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  animation.background = gif->SBackGroundColor;
  animation.colours = colours_of(gif->SColorMap);
  animation.loops = loops_of(gif->SavedImages[0]);
  for (int i = 0; i < gif->ImageCount; ++i) animation.frames.push_back(frame_of(gif.get(), i));
  return animation;
}

long GifAnimation::duration() const {
  long total = 0;
  for (const GifFrame& frame : frames) total += frame.delay;
  return total;
}

void GifAnimation::play(const std::function<void(const GifFrame&, const RgbImage&)>& show) const {
  RgbImage canvas{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 3)};
  for (const GifFrame& frame : frames) {
    const GifColours& table = frame.local_colours.empty() ? colours : frame.local_colours;
    // Has to be taken before painting, as it is what the canvas goes back to.
    const RgbImage before = frame.disposal == DISPOSE_PREVIOUS ? canvas : RgbImage{};
    paint(canvas, frame, table);
    show(frame, canvas);
    // Disposal waits until after show, so the callback sees the frame in place. The fill comes
    // from the global table even when the frame has its own.
    if (frame.disposal == DISPOSE_BACKGROUND)
      paint(canvas, frame, table, &colours.at(static_cast<std::size_t>(background)));
    if (frame.disposal == DISPOSE_PREVIOUS) canvas = before;
  }
}

}  // namespace kikaku_test
