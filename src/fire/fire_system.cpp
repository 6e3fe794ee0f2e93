#include "fire/fire_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/pool.h"
#include "fire/fire_wall.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/math/random.h"
#include "platform/objects/transform.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace ember {

namespace {

// Rounds to the nearest integer with halves going to the even neighbour (the default rounding
// mode). Kept within +-2^30 so that neither the cast nor a tile's neighbour can overflow.
std::int32_t RoundToTile(float value) {
  constexpr std::int32_t kFarthest = 1 << 30;
  const float rounded = std::nearbyint(value);
  if (!(rounded >= -static_cast<float>(kFarthest))) return -kFarthest;  // NaN lands here too
  if (rounded > static_cast<float>(kFarthest)) return kFarthest;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

TileCoord FireSystem::TileAt(Vector2 position) const {
  return {RoundToTile(position.x / TileSize), RoundToTile((position.y + adjustY) / TileSize)};
}

Vector2 FireSystem::TileCentre(TileCoord tile) const {
  return {TileSize * static_cast<float>(tile.x), TileSize * static_cast<float>(tile.y) - adjustY};
}

std::int32_t FireSystem::Key(TileCoord tile) {
  // Unsigned arithmetic wraps instead of overflowing for columns far out of any level.
  const auto row = static_cast<std::uint32_t>(std::clamp(tile.y, 0, maxTilesY - 1));
  return static_cast<std::int32_t>(row + static_cast<std::uint32_t>(maxTilesY) *
                                             static_cast<std::uint32_t>(tile.x));
}

void FireSystem::Awake() {
  Instance = this;
  // The session lets the grid (Instance) spread while a round is played and freezes it after.
  runningSubscription_ = GameSession::Instance().OnFireRunning.Subscribe([this](bool running) {
    if (Instance == this) SetRunning(running);
  });
  SubscribeToRestart();
  // The wall is not part of any scene file: it is made here, in this grid's scene, so that it
  // goes when the game scene goes.
  FireWall::InstanceIn(gameObject()->scene());

  // Warm the pool so the first fires of a round make no objects.
  if (!FireMediumPrefab) return;
  Pool& pool = Pool::Instance();
  std::vector<Transform*> taken;
  taken.reserve(kPrewarmedVisuals);
  for (int i = 0; i < kPrewarmedVisuals; ++i) {
    Transform* visual = pool.GetOrCreate(FireMediumPrefab->transform());
    visual->SetParent(&transform(), false);
    taken.push_back(visual);
  }
  for (Transform* visual : taken) pool.ReturnToPool(visual);
}

void FireSystem::Start() {
  // A grid made before the round controller subscribes once both exist.
  SubscribeToRestart();
}

// Every restart clears the grid (Instance) before the round's other listeners reset.
void FireSystem::SubscribeToRestart() {
  if (clearSubscription_) return;
  Level* level = Level::Instance.Get();
  if (!level) return;
  clearSubscription_ = level->OnClear.Subscribe([this] {
    if (Instance == this) Clear();
  });
}

void FireSystem::OnDestroy() {
  runningSubscription_.Reset();
  clearSubscription_.Reset();
  if (Instance == this) Instance.Reset();
}

bool FireSystem::SpawnFire(Vector3 position) {
  return SpawnFire(TileAt(position));
}

bool FireSystem::SpawnFire(TileCoord tile) {
  const std::int32_t key = Key(tile);
  if (fireGrid_.contains(key)) return false;
  const Vector2 centre = TileCentre(tile);
  if (!Physics2D::OverlapBox(centre, {TileSize, TileSize}, 0, layerMask)) return false;

  FirePoint point;
  point.timeToSpread = Time::time() + spreadSpeed;
  point.tile = tile;
  if (FireMediumPrefab) {
    Transform* visual = Pool::Instance().GetOrCreate(FireMediumPrefab->transform());
    visual->SetParent(&transform(), false);
    visual->SetPosition({centre.x, centre.y, DepthOffset});
    point.reference = visual->gameObject();
  }
  fireGrid_.insert(key, std::move(point));
  ++tilesBurned_;

  if (FireWall* wall = FireWall::InstanceIn(gameObject()->scene())) wall->StartFire(centre);
  return true;
}

void FireSystem::ReturnVisual(FirePoint& point) {
  if (GameObject* visual = point.reference.Get())
    Pool::Instance().ReturnToPool(&visual->transform());
  point.reference.Reset();
}

void FireSystem::HitBySprinkler(Vector2 position) {
  static constexpr TileCoord kBlock[4] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
  const TileCoord hit = TileAt(position);
  for (TileCoord offset : kBlock) {
    FirePoint* point = fireGrid_.find(Key(hit + offset));
    if (!point) continue;
    ReturnVisual(*point);
    if (!point->wet) ++tilesExtinguished_;
    point->wet = true;
  }
}

int FireSystem::GetFireCount() const {
  // Every recorded tile counts until it is made wet, and a wet tile stays wet until Clear.
  return tilesBurned_ - tilesExtinguished_;
}

void FireSystem::Clear() {
  for (auto& entry : fireGrid_) ReturnVisual(entry.value);
  fireGrid_.clear();
  spread_.clear();
  tilesBurned_ = 0;
  tilesExtinguished_ = 0;
}

void FireSystem::Update() {
  if (!running_) return;
  const float now = Time::time();
  spread_.clear();

  // Tiles in this column or behind it are out of sight: they keep counting but stop spreading.
  std::int32_t cullColumn = std::numeric_limits<std::int32_t>::min();
  if (Camera* cam = Camera::main())
    cullColumn = TileAt(cam->transform().position() - Vector3(kCullBehindCamera, 0, 0)).x;

  // Candidates go through the scratch map so that nothing is added to the grid during the walk;
  // the first candidate for a key wins.
  for (auto& entry : fireGrid_) {
    FirePoint& point = entry.value;
    if (point.tile.x <= cullColumn) {
      if (point.reference) ReturnVisual(point);
      continue;
    }
    if (now > point.timeToSpread) {
      point.timeToSpread = now + spreadSpeed;
      const TileCoord candidate = point.tile + directions[Random::Range(0, 4)];
      spread_.insert(Key(candidate), candidate);
    }
  }
  for (const auto& entry : spread_) SpawnFire(entry.value);
}

}  // namespace ember
