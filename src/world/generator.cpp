#include "world/generator.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/pool.h"
#include "fire/fire_system.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "world/game_camera.h"
#include "world/parallax.h"
#include "world/runaway.h"

namespace ember {

namespace {

// One template drawn uniformly from the list; null when the list is empty.
ChunkDescription* DrawTemplate(const std::vector<Ref<ChunkDescription>>& templates) {
  if (templates.empty()) return nullptr;
  return templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))]
      .Get();
}
ChunkDescription* DrawTemplate(const std::vector<ChunkDescription*>& templates) {
  if (templates.empty()) return nullptr;
  return templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))];
}

}  // namespace

void Generator::Start() {
  std::stable_sort(
      Sections.begin(), Sections.end(),
      [](const SectionArrangement& a, const SectionArrangement& b) { return a.Start < b.Start; });
  Restart();
  if (Level* level = Level::Instance.Get()) {
    restartSubscription_ = level->OnRestart.Subscribe([this] { Restart(); });
  }
  if (GameCamera* camera = GameCamera::Instance.Get()) {
    laneSubscription_ =
        camera->OnEnterLane.Subscribe([this](float newLane) { OnEnterLane(newLane); });
  }
  WarmUp();
}

void Generator::OnDestroy() {
  restartSubscription_.Reset();
  laneSubscription_.Reset();
}

void Generator::WarmUp() {
  // One inactive copy of every background waits in the pool before the first round.
  for (const SectionArrangement& arrangement : Sections) {
    const Section* section = arrangement.Section.Get();
    GameObject* background = section ? section->Background.Get() : nullptr;
    if (!background) continue;
    Pool& pool = Pool::Instance();
    pool.ReturnToPool(pool.GetOrCreate(background->transform()));
  }
}

void Generator::Restart() {
  lane_ = 0;
  sectionIndex_ = -1;
  currentLeft_ = 0;
  backgrounds_.clear();
  lefts_.clear();
  for (const Ref<ChunkDescription>& chunk : currentChunks_)
    if (chunk) Destroy(chunk->gameObject());
  currentChunks_.clear();
  for (const Ref<GameObject>& detached : objectsToRemoveOnRestart_)
    if (detached) Destroy(detached.Get());
  objectsToRemoveOnRestart_.clear();
  for (const Ref<GameObject>& background : currentBackgrounds_)
    if (background) ReturnBackground(*background);
  currentBackgrounds_.clear();
  reportedMissingData_ = false;
}

int Generator::GetSectionIndex(float left) const {
  const int count = static_cast<int>(Sections.size());
  for (int idx = 0; idx < count - 1; ++idx) {
    const auto i = static_cast<std::size_t>(idx);
    if (idx == 0 && left < Sections[0].Start) return 0;
    if (Sections[i].Start <= left && left < Sections[i + 1].Start) return idx;
  }
  return count - 1;
}

float Generator::FireGridHalfHeight() const {
  if (const FireSystem* fire = FireSystem::Instance.Get()) return fire->HalfHeight();
  // A level without a fire grid keeps the band of the default grid (tiles of 1, 16 rows).
  return FireSystem::maxTilesY * 0.5f;
}

std::vector<ChunkDescription*> Generator::GetPossibleBranches(float currentY,
                                                              const Section& section) const {
  const float half = FireGridHalfHeight();
  const float upper = half - 3;
  const float lower = 3 - half;
  std::vector<ChunkDescription*> fitting;
  for (const Ref<ChunkDescription>& ref : section.Branches) {
    ChunkDescription* branch = ref.Get();
    if (!branch) continue;
    const float templateY = branch->transform().position().y;
    bool fits = true;
    for (const Ref<LaneCameraStart>& marker : branch->lanes) {
      if (!marker) continue;
      const float h = marker->transform().position().y - templateY + currentY;
      if (h > upper || h < lower) {
        fits = false;
        break;
      }
    }
    if (fits) fitting.push_back(branch);
  }
  return fitting;
}

void Generator::Update() {
  const Level* level = Level::Instance.Get();
  const Camera* mainCamera = Camera::main();
  // Before a round starts and after it ends the strip stays around x = 0.
  const float cameraX =
      level && level->Running() && mainCamera ? mainCamera->transform().position().x : 0;
  const float behind = cameraX - kRemoveBehind;
  const float ahead = cameraX + GenerateAhead;

  bool guardHit = false;
  RemoveChunksOutside(behind, ahead, guardHit);
  if (guardHit) return;

  // Distinct positions: std::sort needs no buffer (stable_sort would allocate every frame).
  std::sort(currentChunks_.begin(), currentChunks_.end(),
            [](const Ref<ChunkDescription>& a, const Ref<ChunkDescription>& b) {
              return a->transform().position().x < b->transform().position().x;
            });

  for (int built = 0; currentLeft_ < ahead; ++built) {
    if (built == kMaxChunksPerFrame) {
      Debug::Log("Guard in add chunk");
      return;
    }
    if (!BuildChunk()) return;
  }
}

void Generator::RemoveChunksOutside(float behind, float ahead, bool& guardHit) {
  int examined = 0;
  for (std::size_t i = currentChunks_.size(); i-- > 0;) {
    ChunkDescription* chunk = currentChunks_[i].Get();
    // A chunk destroyed by someone else only leaves the list.
    if (!chunk || chunk->GetRightPosition() < behind || chunk->GetLeftPosition() > ahead) {
      if (chunk) Destroy(chunk->gameObject());
      currentChunks_.erase(currentChunks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (++examined == kRemoveGuard) {
      Debug::Log("Guard in remove chunks");
      guardHit = true;
      return;
    }
  }
}

bool Generator::BuildChunk() {
  const int idx = GetSectionIndex(currentLeft_);
  Section* section = idx >= 0 ? Sections[static_cast<std::size_t>(idx)].Section.Get() : nullptr;
  ChunkDescription* templ = nullptr;
  if (section && sectionIndex_ < 0) {
    // The first chunk after a restart; no branch is considered.
    EnterSection(idx, *section);
    templ = DrawTemplate(SectionStart);
  } else if (section) {
    templ = DrawTemplate(section->Chunks);
    if (idx != sectionIndex_) {
      EnterSection(idx, *section);
      if (ChunkDescription* branch = DrawTemplate(GetPossibleBranches(lane_, *section)))
        templ = branch;
    }
  }
  if (!templ) {
    // Level data without sections or chunk templates: nothing can be built. Said once per round
    // so that the log is not flooded every frame.
    if (!reportedMissingData_) {
      char at[32];
      std::snprintf(at, sizeof at, "%g", static_cast<double>(currentLeft_));
      Debug::LogError(std::string("Generator: no chunk template to build at x = ") + at, this);
    }
    reportedMissingData_ = true;
    return false;
  }

  const GameObject& source = *templ->gameObject();
  GameObject* go = Instantiate(source, Vector3{currentLeft_ - templ->left, lane_, generatorZ},
                               source.transform().rotation());
  go->name = source.name;
  DetachRunaways(*go);
  ChunkDescription* chunk = go->GetComponent<ChunkDescription>();
  currentChunks_.push_back(chunk);
  currentLeft_ = chunk->GetRightPosition();
  return true;
}

void Generator::EnterSection(int index, Section& section) {
  sectionIndex_ = index;
  SpawnBackground(index, currentLeft_);
  SectionEntered.Invoke(section, currentLeft_);
}

// Pickups flee ahead of the flame, out of their chunk: they are taken out of it (at their world
// position) so that they outlive its removal, and go at the next restart.
void Generator::DetachRunaways(GameObject& chunk) {
  for (Runaway* runaway : chunk.GetComponentsInChildren<Runaway>()) {
    GameObject* go = runaway->gameObject();
    objectsToRemoveOnRestart_.push_back(go);
    go->transform().SetParent(nullptr, true);
  }
}

void Generator::ReturnBackground(GameObject& background) {
  Pool::Instance().ReturnToPool(&background.transform());
}

void Generator::SpawnBackground(int index, float left) {
  if (index < 0 || index >= static_cast<int>(Sections.size())) return;
  const auto slot = static_cast<std::size_t>(index);
  if (lefts_.size() < slot + 1) lefts_.resize(slot + 1, -1);
  if (backgrounds_.size() < slot + 1) backgrounds_.resize(slot + 1);
  lefts_[slot] = left;

  // At most three section backgrounds are live: the new one and the two before it.
  while (currentBackgrounds_.size() > 2) {
    Ref<GameObject> oldest = currentBackgrounds_.front();
    currentBackgrounds_.erase(currentBackgrounds_.begin());
    for (Ref<GameObject>& entry : backgrounds_)
      if (entry && entry == oldest) entry.Reset();
    if (oldest) ReturnBackground(*oldest);
  }

  const Section* section = Sections[slot].Section.Get();
  GameObject* templ = section ? section->Background.Get() : nullptr;
  if (!templ) return;  // the level data gives every section a background
  GameObject* background = Pool::Instance().GetOrCreate(templ->transform())->gameObject();
  Vector3 position = background->transform().position();
  position.z = 0;
  background->transform().SetPosition(position);
  backgrounds_[slot] = background;
  currentBackgrounds_.push_back(background);

  if (index > 0) SetParallaxLimits(index - 1);
  SetParallaxLimits(index);
}

void Generator::SetParallaxLimits(int index) {
  const auto slot = static_cast<std::size_t>(index);
  GameObject* background = slot < backgrounds_.size() ? backgrounds_[slot].Get() : nullptr;
  if (!background) return;
  // Bounded on the left by the section's first chunk and, once the next section has begun, on
  // the right by that section's first chunk.
  const bool nextBegun = slot + 1 < lefts_.size() && lefts_[slot + 1] != -1;
  for (Parallax* layer : background->GetComponentsInChildren<Parallax>()) {
    layer->Left = lefts_[slot];
    layer->LimitLeft = true;
    layer->LimitRight = false;
    if (nextBegun) {
      layer->LimitRight = true;
      layer->Right = lefts_[slot + 1];
    }
  }
}

}  // namespace ember
