#pragma once
// The canvases that are switched on, kept by the running engine (joined in OnEnable, left in
// OnDisable), in drawing order: rising sortingOrder, then creation order.
#include <vector>

#include "platform/engine/engine_system.h"

namespace ember {

class Canvas;

class UiRegistry final : public EngineSystem {
 public:
  // The running engine's registry, made on first use; null when no engine runs.
  static UiRegistry* Current();
  static UiRegistry* Existing();

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  // Sorted for drawing (back to front).
  const std::vector<Canvas*>& canvases();

 private:
  std::vector<Canvas*> canvases_;
};

}  // namespace ember
