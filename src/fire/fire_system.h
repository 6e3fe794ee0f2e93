#pragma once
// FireSystem: the fire grid. The world is cut into square tiles of side TileSize; a tile can
// burn only where a collider on the flammable layers (layerMask) overlaps it. Every burning tile
// tries, each time its spread timer runs out, to set one random neighbour alight. Each burning
// tile shows a pooled flame visual. Tiles that fall 8.5 units behind the camera stop spreading
// and lose their visual but stay recorded (and keep counting). Sprinklers make tiles wet: a wet
// tile no longer counts and cannot burn again until Clear.
//
// Tile keys hold 16 rows per column (rows 0..15, clamped), so at the heights where the building
// stands (far above row 15 with TileSize 1) each column holds one burning tile and fire travels
// sideways along floors, ceilings and furniture.
#include <cstdint>

#include "fire/fire_point.h"
#include "fire/insertion_ordered_map.h"
#include "platform/engine/event.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"

namespace ember {

class FireSystem final : public Behaviour {
  EMBER_COMPONENT(FireSystem)

  // Spread directions, in draw order: left, right, up, down.
  static constexpr TileCoord directions[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  static inline Ref<FireSystem> Instance;

  // Side of a tile in world units.
  float TileSize = 1;
  // Height of the editor's guide lines (±5).
  static constexpr float GuideY = 5;
  // Rows per column in the key.
  static constexpr int maxTilesY = 16;
  // The flame visual shown on every burning tile (pooled).
  Ref<GameObject> FireMediumPrefab;
  // Layers whose colliders are flammable.
  int layerMask = 0;

 private:
  bool running_ = true;

 public:
  // Seconds between two spread attempts of one tile.
  float spreadSpeed = 0.033f;
  // z of the flame visuals.
  float DepthOffset = -1;
  // Vertical shift of the tile rows.
  static constexpr float adjustY = 64;
  // Tiles further than this behind the camera stop spreading and lose their visual.
  static constexpr float kCullBehindCamera = 8.5f;
  // Flame visuals made before play.
  static constexpr int kPrewarmedVisuals = 64;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("TileSize", TileSize);
    v("FireMediumPrefab", FireMediumPrefab);
    v("layerMask", layerMask);
    v("running", running_);
    v("spreadSpeed", spreadSpeed);
    v("DepthOffset", DepthOffset);
  }

  bool Running() const { return running_; }
  void SetRunning(bool value) { running_ = value; }
  // Half the grid's height (TileSize * 16 * 0.5); the generator keeps lanes 3 units inside it.
  float HalfHeight() const { return TileSize * maxTilesY * 0.5f; }

  // Tile arithmetic (32-bit floats, halves rounded to even).
  TileCoord TileAt(Vector2 position) const;
  Vector2 TileCentre(TileCoord tile) const;
  static std::int32_t Key(TileCoord tile);

  // Tries to set a tile alight; true when a new tile was recorded.
  bool SpawnFire(TileCoord tile);
  // The same for the tile containing `position` (its z is ignored).
  bool SpawnFire(Vector3 position);
  // Extinguishes the 2 x 2 block of the tile at `position` and its neighbours to the left,
  // below and below-left.
  void HitBySprinkler(Vector2 position);
  // Recorded tiles that are not wet, culled ones included.
  int GetFireCount() const;
  // Forgets every tile; every visual goes back to the pool.
  void Clear();

  // Read access for tests, bots and the sim's figures.
  const InsertionOrderedMap<FirePoint>& Grid() const { return fireGrid_; }
  // The last frame's spread candidates, in the order they were drawn.
  const InsertionOrderedMap<TileCoord>& SpreadCandidates() const { return spread_; }
  // The recorded tile under a tile's key, or null.
  const FirePoint* Find(TileCoord tile) const { return fireGrid_.find(Key(tile)); }
  // Tiles recorded / made wet since the last Clear.
  int TilesBurned() const { return tilesBurned_; }
  int TilesExtinguished() const { return tilesExtinguished_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SubscribeToRestart();
  // Hands a tile's visual back to the pool and forgets it.
  static void ReturnVisual(FirePoint& point);

  Subscription runningSubscription_;
  Subscription clearSubscription_;
  InsertionOrderedMap<FirePoint> fireGrid_;
  InsertionOrderedMap<TileCoord> spread_;  // this frame's spread candidates (scratch)
  int tilesBurned_ = 0;
  int tilesExtinguished_ = 0;
};

}  // namespace ember
