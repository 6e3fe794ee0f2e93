#pragma once
// FirePoint: one recorded tile of the fire grid, and the tile coordinates it lives at.
#include <cstdint>

#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"

namespace ember {

struct TileCoord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TileCoord&, const TileCoord&) = default;
  friend TileCoord operator+(TileCoord a, TileCoord b) { return {a.x + b.x, a.y + b.y}; }
};

struct FirePoint {
  // Game time after which the tile may spread again.
  float timeToSpread = 0;
  // The pooled flame visual; none once the tile has been culled or extinguished.
  Ref<GameObject> reference;
  // Not used by any operation (stays 0).
  std::int32_t spreadTimes = 0;
  // A sprinkler put the tile out: it no longer counts and cannot burn again until Clear.
  bool wet = false;
  // The tile as computed, not clamped.
  TileCoord tile;
};

}  // namespace ember
