#pragma once
// What the fire tests build again and again: a fire grid woken the way a scene wakes it, and
// static surfaces on (or off) its flammable layer.
#include "fire/fire_system.h"
#include "platform/math/vector.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"

namespace ember::fire_test {

inline constexpr int kFlammableLayer = 9;

// A fire grid on the flammable layer; it spreads unless `running` is false.
inline FireSystem* MakeFireGrid(GameObject* prefab = nullptr, bool running = true) {
  GameObject* go = GameObject::Create("FireSystem");
  go->SetActive(false);
  auto* grid = go->AddComponent<FireSystem>();
  grid->layerMask = 1 << kFlammableLayer;
  grid->FireMediumPrefab = prefab;
  grid->SetRunning(running);
  go->SetActive(true);
  return grid;
}

// A static box collider centred at `centre`.
inline BoxCollider2D* MakeSurface(Vector2 centre, Vector2 size, int layer = kFlammableLayer) {
  GameObject* go = GameObject::Create("Surface");
  go->layer = layer;
  go->transform().SetPosition(centre);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  return box;
}

}  // namespace ember::fire_test
