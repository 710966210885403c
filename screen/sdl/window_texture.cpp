#include "window_texture.h"

namespace screen::sdl {
namespace {

// The canvas's pixels, which the painter writes as they are and SDL's renderers all take.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_XRGB8888;

}  // namespace

SDL_Surface* WindowTexture::canvas() {
  if (!renderer_) {
    // Any renderer SDL has: on a desktop without a GPU a software OpenGL does as well.
    renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
    if (!renderer_) return nullptr;
  }
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) return nullptr;
  if (width <= 0 || height <= 0) {
    SDL_SetError("the window has no size");
    return nullptr;
  }
  if (canvas_ && canvas_->w == width && canvas_->h == height && texture_) return canvas_.get();
  texture_.reset(
      SDL_CreateTexture(renderer_.get(), kFormat, SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!texture_) return nullptr;
  canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat));
  return canvas_.get();
}

bool WindowTexture::show(std::span<const SDL_Rect> rects) {
  if (!texture_ || !canvas_) {
    SDL_SetError("nothing drawn yet");
    return false;
  }
  for (const SDL_Rect& rect : rects) {
    const auto* pixels = static_cast<const Uint8*>(canvas_->pixels) + rect.y * canvas_->pitch +
                         rect.x * canvas_->format->BytesPerPixel;
    if (SDL_UpdateTexture(texture_.get(), &rect, pixels, canvas_->pitch) != 0) return false;
  }
  if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer_.get());
  return true;
}

}  // namespace screen::sdl
