#pragma once
// Draws frames into an SDL window's own surface (SDL_GetWindowSurface: on X11 the window
// system's image of the window, shared with the server), scaled by PictureScaler at the place
// picture_layout gives, and sends the window system only the rectangles that changed. Where
// SDL has no surface for the window, it draws through a renderer (WindowTexture) instead.
//
// The whole window, black borders included, is drawn again whenever the surface is new: the
// first time, after invalidate() (an expose, a resize, full screen), and after a failure.
// A failed paint leaves the window as it was and says why in error(); the next paint gets
// the window's surface afresh, which SDL recreates when it has to.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "composition_overlay.h"
#include "pixel_rows.h"
#include "row_spans.h"
#include "screen/frame.h"
#include "screen/picture_layout.h"
#include "screen/picture_scaler.h"
#include "window_texture.h"

namespace screen::sdl {

class WindowPainter {
 public:
  explicit WindowPainter(SDL_Window* window) : window_(window) {}

  // Shows `frame`, of which only `changed` (picture pixels) differs from the frame last
  // painted; false when it could not.
  bool paint(const Frame& frame, std::span<const Rect> changed);
  // The next paint draws everything.
  void invalidate() { whole_ = true; }
  // From the next paint on, shows `overlay` over the picture, and the picture again where the
  // overlay before it was.
  void set_overlay(CompositionOverlay overlay);
  const CompositionOverlay& overlay() const { return overlay_; }
  const std::string& error() const { return error_; }

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };

  // Takes the window's surface (or the renderer's canvas) now; sets whole_ when it is not
  // the one painted last.
  SDL_Surface* surface();
  // The window's own surface; failing that (but on X11), the renderer's canvas from then on.
  SDL_Surface* window_surface();
  // The surface drawn into: the window's when its pixels are 32-bit 8888, else a copy in
  // such a format that is blitted across.
  SDL_Surface* canvas(SDL_Surface* window_surface);
  // Brings the part `rect` of source_ up to date with `frame`, and adds what differed to
  // differing_ (its box in each band of text rows) and spans_ (row by row).
  void convert(const Frame& frame, const Rect& rect);
  // The same for `area` (every pixel of it when `all`, without spans); returns the smallest
  // rectangle around the pixels that differed.
  Rect convert_rows(const Frame& frame, const Rect& area, bool all);
  // Where the picture starts in `target` when it is shown unscaled, whole, in memory that
  // needs no lock (sets unscaled_pitch_); else null.
  std::uint32_t* unscaled_origin(SDL_Surface* target);
  // `count` of the frame's pixels into the canvas's format.
  void convert_span(const std::uint8_t* __restrict in, std::size_t count,
                    std::uint32_t* __restrict out) const;
  void draw_borders(SDL_Surface* target);
  // Scales picture rectangle `changed` into `target`, and notes what it covered.
  void draw(SDL_Surface* target, const Rect& changed);
  // The output pixels of `target` that depend on picture rectangle `changed`, relative to
  // the picture's place.
  Rect output_rect(const SDL_Surface* target, const Rect& changed) const;
  void scale(SDL_Surface* target, const Rect& changed);
  // Adds the window pixels that depend on `changed` to drawn_, for X.
  void note(const SDL_Surface* target, const Rect& changed);
  // Draws the picture where an overlay went away, and the overlay where it is new or where
  // this paint drew under it (the whole picture when `whole`).
  void draw_overlay(SDL_Surface* target, bool whole);
  bool under_overlay(const Rect& rect) const;
  bool fail(const char* what);
  bool fail_without_surface();

  SDL_Window* window_;
  SDL_Surface* last_surface_ = nullptr;
  int last_width_ = 0, last_height_ = 0;
  Uint32 last_format_ = 0;
  bool whole_ = true;
  PictureRect picture_;
  std::optional<PictureScaler> scaler_;
  // The frame in the canvas's pixel format, kept up to date where it changed: what the
  // window shows.
  std::vector<std::uint32_t> source_ = std::vector<std::uint32_t>(kWidth * kHeight);
  Uint32 source_format_ = 0;
  struct Channels {
    int red = 0, green = 0, blue = 0;  // shifts
    Uint32 opaque = 0;                 // the alpha mask, all set
  } channels_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> copy_;
  std::vector<std::uint32_t> row_ = std::vector<std::uint32_t>(kWidth);  // a row converted
  std::vector<Rect> differing_;  // this paint's changes, a box in each band
  RowSpans spans_;               // and row by row
  // Unscaled, the pixels that differ go straight into the canvas as well, rather than
  // through spans_ and the scaler: the picture's first pixel there, and its row pitch.
  std::uint32_t* unscaled_ = nullptr;
  std::ptrdiff_t unscaled_pitch_ = 0;
  std::vector<PixelRun> runs_;   // a row's differences
  bool split_runs_ = false;      // whether the picture is scaled up
  std::vector<SDL_Rect> drawn_;  // this paint's rectangles, in window pixels
  CompositionOverlay overlay_;
  bool overlay_due_ = false;          // set, and not drawn since
  std::vector<Rect> uncovered_;       // where overlays were, to show the picture again
  std::vector<std::uint32_t> under_;  // source_'s pixels while the overlay lies in it
  std::string error_;
  // Drawing through a renderer, once the window's surface could not be had, and why not.
  std::optional<WindowTexture> texture_;
  std::string surface_error_;
};

}  // namespace screen::sdl
