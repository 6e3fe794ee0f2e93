// ember-icon: draws the game's icon (an SVG) into a square PNG of a given size, for desktops
// that want a bitmap beside the scalable icon. Made at build time, so no bitmap copy of the
// icon is kept in the repository.
//   ember-icon icon.svg out.png 256
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ember-icon ICON.svg OUT.png SIZE\n";
    return 2;
  }
  const int size = std::atoi(argv[3]);
  if (size <= 0) {
    std::cerr << "ember-icon: the size must be a positive number of pixels\n";
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::cerr << "ember-icon: cannot read " << argv[1] << ": " << SDL_GetError() << '\n';
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!picture || picture->w != size || picture->h != size) {
    std::cerr << "ember-icon: " << argv[1] << " is no square SVG (" << IMG_GetError() << ")\n";
    SDL_FreeSurface(picture);
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[2]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    std::cerr << "ember-icon: cannot write " << argv[2] << ": " << IMG_GetError() << '\n';
    return 1;
  }
  return 0;
}
