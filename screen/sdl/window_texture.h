#pragma once
// Where SDL gives a window no surface of its own (its Wayland driver, or any driver whose
// surface would need a renderer that SDL is not allowed to choose), the picture reaches the
// window through an SDL renderer instead: it is drawn into a surface in memory the size of
// the renderer's output, the changed rectangles are copied into a streaming texture of the
// same size, and the whole texture is presented (a renderer's back buffer keeps nothing from
// one present to the next).

#include <SDL.h>

#include <memory>
#include <span>

namespace screen::sdl {

class WindowTexture {
 public:
  explicit WindowTexture(SDL_Window* window) : window_(window) {}

  // The surface to draw in, made anew when the output's size changed; null on a failure,
  // which SDL_GetError() names.
  SDL_Surface* canvas();
  // Copies `rects` of the canvas into the texture and presents it; false on a failure,
  // which SDL_GetError() names.
  bool show(std::span<const SDL_Rect> rects);

 private:
  struct Deleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };

  SDL_Window* window_;
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  std::unique_ptr<SDL_Surface, Deleter> canvas_;
};

}  // namespace screen::sdl
