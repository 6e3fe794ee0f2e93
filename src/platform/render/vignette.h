#pragma once
// The vignette: the corners darkened, clear inside an ellipse of 3/4 of the picture's half size
// and darkest (by `strength`) on one of 3/2, beyond the corners. Drawn as a ring of triangles
// over the finished picture, or into the light map, which darkens the picture as well.
#include <SDL.h>

#include <vector>

namespace ember {

// The ring over a picture of `width` x `height`, in black with alpha rising outwards.
void VignetteRing(float width, float height, float strength, std::vector<SDL_Vertex>& vertices,
                  std::vector<int>& indices);
// How much the ring darkens the point (x, y): 0 inside, up to `strength` outside.
float VignetteDarkening(float x, float y, float width, float height, float strength);

}  // namespace ember
