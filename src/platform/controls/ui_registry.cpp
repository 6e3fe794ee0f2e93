/*
 * Keeps non-owning pointers to canvases, each at most once, and sorts them in place when they are
 * asked for.
 */
#include "platform/controls/ui_registry.h"

#include <algorithm>

#include "platform/controls/canvas.h"
#include "platform/engine/engine.h"

namespace ember {

UiRegistry* UiRegistry::Current() {
  return Engine::Exists() ? Engine::Current().GetOrAddSystem<UiRegistry>() : nullptr;
}

// Unlike Current, does not create the registry when the engine has none yet.
UiRegistry* UiRegistry::Existing() {
  return Engine::Exists() ? Engine::Current().GetSystem<UiRegistry>() : nullptr;
}

void UiRegistry::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
}

void UiRegistry::Remove(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

// Returns the live list, not a copy: adding or removing a canvas while looping over it invalidates
// the iterators.
const std::vector<Canvas*>& UiRegistry::canvases() {
  // Few canvases, and sortingOrder may change at any time: sorted when asked.
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return canvases_;
}

}  // namespace ember
