#pragma once
// Pictures scaled and tinted ahead for the software renderer: there a stretched or tinted copy
// of a texture goes through slow per-pixel paths every frame, while a copy at its own size and
// colour takes the fast blend. Each prepared picture is kept while it is drawn every frame.
#include <map>
#include <tuple>

#include <SDL.h>

namespace ember {

class PreparedPictures {
 public:
  explicit PreparedPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PreparedPictures();
  PreparedPictures(const PreparedPictures&) = delete;
  PreparedPictures& operator=(const PreparedPictures&) = delete;

  // `source`'s region `src` at w x h pixels, tinted by `tint` (its alpha is left to the draw).
  // Null when it cannot be made (the caller draws the plain way).
  SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint);
  // Called once a frame: drops the pictures not drawn since the previous call.
  void EndFrame();
  std::size_t size() const { return pictures_.size(); }

 private:
  using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int, Uint32>;
  struct Entry {
    SDL_Texture* texture = nullptr;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  std::map<Key, Entry> pictures_;
};

}  // namespace ember
