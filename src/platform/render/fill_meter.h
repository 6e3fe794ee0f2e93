#pragma once
// Counts the pixels a frame fills, in screens: every copy and every triangle list the painters
// send adds the area it covers inside the present viewport. On a phone, or a software
// rasteriser, filling pixels is what a frame costs; the F3 overlay shows the sum. A clip
// rectangle, when set, bounds the area instead of the viewport.
#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace ember {

class FillMeter {
 public:
  // A new frame on a screen of `width` x `height` pixels.
  void Reset(int width, int height) {
    screenPixels_ = std::max(1.0, static_cast<double>(width) * height);
    pixels_ = 0;
  }
  // A rectangle drawn into the viewport of `renderer`'s present target (null: all of it).
  void AddRect(SDL_Renderer* renderer, const SDL_FRect* rect) {
    SDL_Rect view = Bounds(renderer);
    SDL_FRect all{0, 0, static_cast<float>(view.w), static_cast<float>(view.h)};
    if (!rect) rect = &all;
    float w = std::min(rect->x + rect->w, static_cast<float>(view.x + view.w)) -
              std::max(rect->x, static_cast<float>(view.x));
    float h = std::min(rect->y + rect->h, static_cast<float>(view.y + view.h)) -
              std::max(rect->y, static_cast<float>(view.y));
    if (w > 0 && h > 0) pixels_ += static_cast<double>(w) * h;
  }
  void AddRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (!rect) return AddRect(renderer, static_cast<const SDL_FRect*>(nullptr));
    SDL_FRect f{static_cast<float>(rect->x), static_cast<float>(rect->y),
                static_cast<float>(rect->w), static_cast<float>(rect->h)};
    AddRect(renderer, &f);
  }
  // Triangles (three indices each); corners outside the viewport are moved onto its edge, which
  // is exact for the rectangles and discs drawn here and close for the rest.
  void AddTriangles(SDL_Renderer* renderer, const SDL_Vertex* vertices, const int* indices,
                    int indexCount) {
    SDL_Rect view = Bounds(renderer);
    auto at = [&](int i) {
      SDL_FPoint p = vertices[indices[i]].position;
      return SDL_FPoint{
          std::clamp(p.x, static_cast<float>(view.x), static_cast<float>(view.x + view.w)),
          std::clamp(p.y, static_cast<float>(view.y), static_cast<float>(view.y + view.h))};
    };
    double area = 0;
    for (int i = 0; i + 2 < indexCount; i += 3) {
      SDL_FPoint a = at(i), b = at(i + 1), c = at(i + 2);
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    pixels_ += area;
  }
  // Pixels filled so far, in screens.
  double screens() const { return pixels_ / screenPixels_; }

 private:
  // Where drawing lands, in the viewport's own coordinates.
  static SDL_Rect Bounds(SDL_Renderer* renderer) {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    SDL_Rect clip{};
    if (SDL_RenderIsClipEnabled(renderer)) {
      SDL_RenderGetClipRect(renderer, &clip);
      SDL_Rect all{0, 0, view.w, view.h}, cut{};
      if (!SDL_IntersectRect(&all, &clip, &cut)) return {0, 0, 0, 0};
      return cut;
    }
    return {0, 0, view.w, view.h};
  }

  double screenPixels_ = 1;
  double pixels_ = 0;
};

}  // namespace ember
