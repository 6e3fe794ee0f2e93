/*
 * Copies what decides a renderer's place into a plain key, so that sorting compares keys without
 * going back to the renderers.
 */
#include "platform/render/draw_order.h"

#include <algorithm>

#include "platform/objects/transform.h"
#include "platform/render/renderer.h"

namespace ember {

DrawKey MakeDrawKey(Renderer& renderer) {
  DrawKey key;
  key.layerValue = SortingLayer::GetLayerValueFromID(renderer.sortingLayerID());
  key.sortingOrder = renderer.sortingOrder;
  key.depth = renderer.transform().position().z;
  key.renderQueue = renderer.sharedMaterial ? renderer.sharedMaterial->renderQueue() : 0;
  key.creation = renderer.GetInstanceID();
  key.renderer = &renderer;
  return key;
}

bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
  if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  // Reversed against the other fields: z 10 is drawn before z 2, so the nearer one covers it.
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
  // std::sort may reorder equals, so the id settles ties and keeps overlapping pictures from
  // swapping between frames.
  return a.creation < b.creation;
}

void SortDrawKeys(std::vector<DrawKey>& keys) {
  std::sort(keys.begin(), keys.end(), DrawsBefore);
}

}  // namespace ember
