#pragma once
// The order renderers are drawn in, back to front: sorting layer, then order in layer, then
// depth (larger z is further away and drawn first), then material queue, then creation.
#include <vector>

namespace ember {

class Renderer;

struct DrawKey {
  int layerValue = 0;  // the sorting layer's place, back to front
  int sortingOrder = 0;
  float depth = 0;  // world z
  int renderQueue = 0;
  int creation = 0;  // instance id: older first among equals
  Renderer* renderer = nullptr;
};

// The key of a renderer at its present place.
DrawKey MakeDrawKey(Renderer& renderer);
bool DrawsBefore(const DrawKey& a, const DrawKey& b);
// Sorts in place; `keys` keeps its capacity between frames.
void SortDrawKeys(std::vector<DrawKey>& keys);

}  // namespace ember
