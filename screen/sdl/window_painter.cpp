#include "window_painter.h"

#include "pixel_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace screen::sdl {
namespace {

// Pixels that PictureScaler can blend and write as they are: four 8-bit channels.
bool plain_32_bit(Uint32 format) {
  return SDL_ISPIXELFORMAT_PACKED(format) && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
         SDL_BYTESPERPIXEL(format) == 4;
}

// Where R, G and B lie in a frame's pixel read as one 32-bit number.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr int kRed = kLittle ? 0 : 24;
constexpr int kGreen = kLittle ? 8 : 16;
constexpr int kBlue = kLittle ? 16 : 8;

SDL_Rect to_sdl(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

bool WindowPainter::paint(const Frame& frame, std::span<const Rect> changed) {
  SDL_Surface* window_surface = surface();
  if (window_surface == nullptr) return fail_without_surface();
  SDL_Surface* target = canvas(window_surface);
  if (target == nullptr) return fail("cannot make a surface to draw in");
  if (target->format->format != source_format_) {
    source_format_ = target->format->format;
    channels_ = {target->format->Rshift, target->format->Gshift, target->format->Bshift,
                 target->format->Amask};
    whole_ = true;
  }
  drawn_.clear();
  const bool whole = whole_;
  if (whole) {
    picture_ = picture_rect(target->w, target->h);
    if (!scaler_ || scaler_->output_width() != picture_.width ||
        scaler_->output_height() != picture_.height) {
      scaler_.emplace(kWidth, kHeight, picture_.width, picture_.height);
    }
    split_runs_ = picture_.width > kWidth || picture_.height > kHeight;
    const Rect all{0, 0, kWidth, kHeight};
    convert_rows(frame, all, true);
    draw_borders(target);
    draw(target, all);
    drawn_.assign(1, SDL_Rect{0, 0, target->w, target->h});
  } else {
    // The runtime reports changes by text cells; what really differs inside them, often a
    // line or two, is all that needs scaling and sending.
    differing_.clear();
    unscaled_ = unscaled_origin(target);
    for (const Rect& rect : changed) convert(frame, rect);
    unscaled_ = nullptr;
    // Only the pixels that differ are scaled; X is sent the box around them in each band,
    // which holds the same pixels elsewhere.
    for (const Rect& rect : spans_.take()) scale(target, rect);
    for (const Rect& rect : differing_) note(target, rect);
  }
  draw_overlay(target, whole);
  if (target != window_surface) {
    for (SDL_Rect rect : drawn_) {
      SDL_Rect at = rect;
      if (SDL_BlitSurface(target, &rect, window_surface, &at) != 0) {
        return fail("cannot copy into the window's surface");
      }
    }
  }
  if (drawn_.empty()) return true;
  if (texture_) {
    if (!texture_->show(drawn_)) return fail("cannot show the picture through the renderer");
  } else {
    const int status = whole ? SDL_UpdateWindowSurface(window_)
                             : SDL_UpdateWindowSurfaceRects(window_, drawn_.data(),
                                                            static_cast<int>(drawn_.size()));
    if (status != 0) return fail("cannot show the window's surface");
  }
  whole_ = false;
  return true;
}

SDL_Surface* WindowPainter::surface() {
  SDL_Surface* surface = texture_ ? texture_->canvas() : window_surface();
  if (surface == nullptr) return nullptr;
  if (surface != last_surface_ || surface->w != last_width_ || surface->h != last_height_ ||
      surface->format->format != last_format_) {
    last_surface_ = surface;
    last_width_ = surface->w;
    last_height_ = surface->h;
    last_format_ = surface->format->format;
    whole_ = true;
  }
  return surface;
}

SDL_Surface* WindowPainter::window_surface() {
  SDL_ClearError();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface != nullptr) return surface;
  // SDL's reason, or the driver's lack when SDL gives none (its Wayland driver has no
  // surface of its own, and lends one through a renderer only when allowed to choose one).
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "video";
  surface_error_ = SDL_GetError();
  if (surface_error_.empty()) surface_error_ = "SDL's " + name + " driver gives windows none";
  // X11 always has one: a failure there passes, and the surface is asked for again.
  if (name == "x11") return nullptr;
  texture_.emplace(window_);
  return texture_->canvas();
}

SDL_Surface* WindowPainter::canvas(SDL_Surface* window_surface) {
  if (plain_32_bit(window_surface->format->format)) {
    copy_.reset();
    return window_surface;
  }
  if (!copy_ || copy_->w != window_surface->w || copy_->h != window_surface->h) {
    copy_.reset(SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                               SDL_PIXELFORMAT_XRGB8888));
    whole_ = true;
  }
  return copy_.get();
}

void WindowPainter::convert(const Frame& frame, const Rect& rect) {
  const Rect area = intersect(rect, kWholeScreen);
  // Band by band of text rows: a line across a tall rectangle then costs a strip around it
  // in each band rather than the whole rectangle.
  for (int band = area.y; band < area.y + area.height;
       band = (band / kCellHeight + 1) * kCellHeight) {
    const int end = std::min(area.y + area.height, (band / kCellHeight + 1) * kCellHeight);
    const Rect differing = convert_rows(frame, {area.x, band, area.width, end - band}, false);
    if (differing.width > 0) differing_.push_back(differing);
  }
}

Rect WindowPainter::convert_rows(const Frame& frame, const Rect& area, bool all) {
  const auto width = static_cast<std::size_t>(area.width);
  int left = kWidth, top = kHeight, right = -1, bottom = -1;  // what differs
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(area.x);
    const std::uint8_t* in = frame.rgba.data() + at * Frame::kBytesPerPixel;
    std::uint32_t* out = source_.data() + at;
    if (all) {
      convert_span(in, width, out);
      continue;
    }
    // Converted, then compared with what the window shows: most rows of a changed cell band
    // are as they were, and the rest differ in a few pixels. What the window shows was last
    // touched a frame ago, out of the caches: the comparison and the copies touch the same
    // lines of it.
    convert_span(in, width, row_.data());
    const PixelRun span = differing_span(row_.data(), out, width);
    if (span.begin == span.end) continue;
    runs_.assign(1, span);
    // A long span scaled up is worth splitting into the runs that differ inside it (an
    // outline's two edges); at a factor of 1 scaling is a copy, cheaper than the search.
    if (split_runs_ && span.end - span.begin > 4 * kJoinedGap) {
      differing_runs(row_.data() + span.begin, out + span.begin, span.end - span.begin, runs_);
      for (PixelRun& run : runs_) run = {run.begin + span.begin, run.end + span.begin};
    }
    for (const PixelRun& run : runs_) {
      const std::size_t bytes = (run.end - run.begin) * sizeof(std::uint32_t);
      std::memcpy(out + run.begin, row_.data() + run.begin, bytes);
      if (unscaled_ != nullptr) {
        std::memcpy(unscaled_ + static_cast<std::ptrdiff_t>(y) * unscaled_pitch_ + area.x +
                        static_cast<std::ptrdiff_t>(run.begin),
                    row_.data() + run.begin, bytes);
      } else {
        spans_.add(y, area.x + static_cast<int>(run.begin), area.x + static_cast<int>(run.end));
      }
    }
    left = std::min(left, area.x + static_cast<int>(runs_.front().begin));
    right = std::max(right, area.x + static_cast<int>(runs_.back().end) - 1);
    top = std::min(top, y);
    bottom = y;
  }
  if (all) return area;
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

std::uint32_t* WindowPainter::unscaled_origin(SDL_Surface* target) {
  const bool whole_picture_fits =
      picture_.x + kWidth <= target->w && picture_.y + kHeight <= target->h;
  if (picture_.width != kWidth || picture_.height != kHeight || !whole_picture_fits ||
      SDL_MUSTLOCK(target)) {
    return nullptr;
  }
  unscaled_pitch_ = target->pitch / 4;
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                          picture_.y * target->pitch + picture_.x * 4);
}

void WindowPainter::convert_span(const std::uint8_t* __restrict in, std::size_t count,
                                 std::uint32_t* __restrict out) const {
  // The same shifts for every pixel, without a branch; the pointers do not overlap, so the
  // compiler makes vector code of it, four pixels at a time, and short runs cost no call.
  const Channels c = channels_;
  const auto pixel = [in](std::size_t i) {
    std::uint32_t v = 0;
    std::memcpy(&v, in + i * Frame::kBytesPerPixel, sizeof v);
    return v;
  };
  if (kLittle && c.red == 16 && c.green == 8 && c.blue == 0) {
    // X's usual order, with shifts the compiler knows.
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t v = pixel(i);
      out[i] = (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF) | c.opaque;
    }
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = pixel(i);
    out[i] = (v >> kRed & 0xFF) << c.red | (v >> kGreen & 0xFF) << c.green |
             (v >> kBlue & 0xFF) << c.blue | c.opaque;
  }
}

void WindowPainter::draw_borders(SDL_Surface* target) {
  const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
  const int right = picture_.x + picture_.width;
  const int bottom = picture_.y + picture_.height;
  const SDL_Rect borders[] = {
      {0, 0, target->w, picture_.y},                            // above
      {0, bottom, target->w, target->h - bottom},               // below
      {0, picture_.y, picture_.x, picture_.height},             // left
      {right, picture_.y, target->w - right, picture_.height},  // right
  };
  for (const SDL_Rect& border : borders) {
    if (border.w > 0 && border.h > 0) SDL_FillRect(target, &border, black);
  }
}

void WindowPainter::draw(SDL_Surface* target, const Rect& changed) {
  scale(target, changed);
  note(target, changed);
}

Rect WindowPainter::output_rect(const SDL_Surface* target, const Rect& changed) const {
  // The part of the picture inside the surface: all of it, but for a window smaller than
  // the picture.
  return intersect(scaler_->output_rect(changed),
                   {0, 0, target->w - picture_.x, target->h - picture_.y});
}

void WindowPainter::scale(SDL_Surface* target, const Rect& changed) {
  const Rect out = output_rect(target, changed);
  if (out.width == 0) return;
  const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
  if (SDL_MUSTLOCK(target) && !locked) return;
  auto* origin =
      static_cast<std::uint8_t*>(target->pixels) + picture_.y * target->pitch + picture_.x * 4;
  scaler_->scale(source_.data(), kWidth, out, reinterpret_cast<std::uint32_t*>(origin),
                 target->pitch / 4);
  if (locked) SDL_UnlockSurface(target);
}

void WindowPainter::note(const SDL_Surface* target, const Rect& changed) {
  const Rect out = output_rect(target, changed);
  if (out.width == 0) return;
  drawn_.push_back(to_sdl({picture_.x + out.x, picture_.y + out.y, out.width, out.height}));
}

void WindowPainter::set_overlay(CompositionOverlay overlay) {
  if (overlay_.area().width > 0) uncovered_.push_back(overlay_.area());
  overlay_ = std::move(overlay);
  overlay_due_ = true;
}

void WindowPainter::draw_overlay(SDL_Surface* target, bool whole) {
  if (!whole) {
    for (const Rect& rect : uncovered_) draw(target, rect);
  }
  uncovered_.clear();
  const Rect area = overlay_.area();
  const bool due = overlay_due_ || whole ||
                   std::any_of(differing_.begin(), differing_.end(),
                               [this](const Rect& rect) { return under_overlay(rect); });
  overlay_due_ = false;
  if (area.width == 0 || !due) return;
  // The overlay goes into the converted picture just for its scaling, and out again.
  const auto width = static_cast<std::size_t>(area.width);
  const auto height = static_cast<std::size_t>(area.height);
  const auto row = [this, &area](std::size_t y) {
    return source_.data() + (static_cast<std::size_t>(area.y) + y) * kWidth +
           static_cast<std::size_t>(area.x);
  };
  under_.resize(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    std::memcpy(under_.data() + y * width, row(y), width * sizeof(std::uint32_t));
    convert_span(overlay_.rgba().data() + y * width * 4, width, row(y));
  }
  draw(target, area);
  for (std::size_t y = 0; y < height; ++y) {
    std::memcpy(row(y), under_.data() + y * width, width * sizeof(std::uint32_t));
  }
}

// Whether drawing `rect` may have drawn over the overlay: its blocks, or the blended edges
// they share with the overlay's.
bool WindowPainter::under_overlay(const Rect& rect) const {
  const Rect area = overlay_.area();
  const Rect around{area.x - 1, area.y - 1, area.width + 2, area.height + 2};
  return intersect(rect, around).width > 0;
}

bool WindowPainter::fail_without_surface() {
  error_ = "cannot get the window's surface: " + surface_error_;
  if (texture_) error_ += std::string("; nor draw through a renderer: ") + SDL_GetError();
  whole_ = true;
  return false;
}

bool WindowPainter::fail(const char* what) {
  error_ = std::string(what) + ": " + SDL_GetError();
  whole_ = true;
  return false;
}

}  // namespace screen::sdl
