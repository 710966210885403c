/*
 * Reads another process's window through Xlib and turns its pixels into RGB. A caller finds the
 * window by process id, then asks for rows or a single pixel; both go through placement, which
 * reads the window's attributes afresh and gives nothing unless the whole picture fits in a
 * viewable window. Fetched images are decoded by the colour masks they carry. A window can vanish
 * between two calls, so X errors are swallowed and failure shows as an empty result, 0 or false.
 */
#include "window_reader.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <vector>

#include "screen/sdl/window_layout.h"

namespace kikaku_bench {
namespace {

// Must match the 640 in Placement::x, which maps these columns onto the window.
constexpr int kWidth = 640;

// The window being read may close at any moment; Xlib's default handler would end the
// process on the error that follows.
int ignore_error(Display* /*display*/, XErrorEvent* /*error*/) {
  // Xlib ignores this value; the failed call still reports through its own return, which the
  // callers test.
  return 0;
}

struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

// A channel's 8 bits out of a pixel, through the image's mask for it.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no lowest set bit, and shifting by the full width would be undefined. With
  // mask 0xFF00, pixel 0x123456 gives 0x3400 >> 8 = 0x34.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  return static_cast<std::uint32_t>((pixel & mask) >> shift) & 0xFF;
}

}  // namespace

WindowReader::WindowReader() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the display");
  // The handler is process-wide, not tied to this display.
  XSetErrorHandler(ignore_error);
  client_list_ = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  wm_pid_ = XInternAtom(display_, "_NET_WM_PID", False);
}

WindowReader::~WindowReader() {
  XCloseDisplay(display_);
}

namespace {

// The 32-bit items of a window property, or none.
std::vector<unsigned long> property(Display* display, Window window, Atom name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  // The length counts 32-bit units, so at most 1024 items are read. A property that does not exist
  // still returns Success, but with format 0 and so no items.
  if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      // Xlib hands 32-bit items back as longs.
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      items.assign(longs, longs + count);
    }
    XFree(data);
  }
  return items;
}

}  // namespace

Window WindowReader::window_of(int pid) {
  for (const unsigned long client :
       property(display_, XDefaultRootWindow(display_), client_list_)) {
    // A client that closed after the list was read, or that has no process id, yields no items and
    // is passed over.
    const auto owner = property(display_, client, wm_pid_);
    if (!owner.empty() && owner.front() == static_cast<unsigned long>(pid)) return client;
  }
  return 0;
}

bool WindowReader::mapped(Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::optional<std::pair<int, int>> WindowReader::size(Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return std::nullopt;
  return std::pair{attributes.width, attributes.height};
}

std::pair<int, int> WindowReader::screen_size() {
  const int screen = XDefaultScreen(display_);
  return {XDisplayWidth(display_, screen), XDisplayHeight(display_, screen)};
}

std::optional<WindowReader::Placement> WindowReader::placement(Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return std::nullopt;
  if (attributes.map_state != IsViewable) return std::nullopt;
  const auto picture = screen::picture_rect(attributes.width, attributes.height);
  // XGetImage fails on a rectangle that reaches outside the window, so such a picture is refused
  // here.
  if (picture.x + picture.width > attributes.width ||
      picture.y + picture.height > attributes.height) {
    return std::nullopt;
  }
  return Placement{picture.x, picture.y, picture.width, picture.height};
}

std::uint32_t WindowReader::rgb_at(XImage& image, int x, int y) const {
  const unsigned long value = XGetPixel(&image, x, y);
  return channel(value, image.red_mask) << 16 | channel(value, image.green_mask) << 8 |
         channel(value, image.blue_mask);
}

std::optional<kikaku_test::RgbImage> WindowReader::picture(Window window, int first, int count) {
  const auto place = placement(window);
  if (!place) return std::nullopt;
  // Only the window rows from the first sampled one to the last are fetched. At height 800,
  // picture rows 10 and 11 are sampled at 21 and 23, so 3 rows come back and row 11 is read at 23
  // - 21 = 2. `count` must be at least 1.
  const int top = place->y(first);
  const int bottom = place->y(first + count - 1) + 1;
  const ImagePtr image(XGetImage(display_, window, place->left, place->top + top,
                                 static_cast<unsigned>(place->width),
                                 static_cast<unsigned>(bottom - top), XAllPlanes(), ZPixmap));
  if (!image) return std::nullopt;
  kikaku_test::RgbImage out{kWidth, count, {}};
  out.rgb.reserve(static_cast<std::size_t>(kWidth * count * 3));
  for (int y = first; y < first + count; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t rgb = rgb_at(*image, place->x(x), place->y(y) - top);
      out.rgb.push_back(static_cast<std::uint8_t>(rgb >> 16));
      out.rgb.push_back(static_cast<std::uint8_t>(rgb >> 8));
      out.rgb.push_back(static_cast<std::uint8_t>(rgb));
    }
  }
  return out;
}

std::optional<std::uint32_t> WindowReader::pixel(Window window, int x, int y) {
  const auto place = placement(window);
  if (!place) return std::nullopt;
  const ImagePtr image(XGetImage(display_, window, place->left + place->x(x),
                                 place->top + place->y(y), 1, 1, XAllPlanes(), ZPixmap));
  if (!image) return std::nullopt;
  return rgb_at(*image, 0, 0);
}

}  // namespace kikaku_bench
