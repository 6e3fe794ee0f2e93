#pragma once
// Generator: keeps the level's strip of chunks alive around the camera. Every frame it destroys
// chunks that have fallen 15 units behind the camera (or lie beyond the build horizon) and
// appends chunks at the right end until the strip reaches GenerateAhead units ahead. Each chunk
// comes from the section whose range holds its left edge; the first chunk of a new section may
// be a branch that fits the lane height. New chunks stand at the height of the lane the camera
// entered last. Crossing into a section spawns its background from the pool and announces it
// (SectionEntered), which the flame listens to.
#include <vector>

#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "world/chunk_description.h"
#include "world/section.h"

namespace ember {

class Generator final : public Behaviour {
  EMBER_COMPONENT(Generator)

  // Candidates for the very first chunk after a (re)start; never empty.
  std::vector<Ref<ChunkDescription>> SectionStart;
  // The level's sections; sorted by Start before the first frame; never empty.
  std::vector<SectionArrangement> Sections;
  // Depth at which chunks are placed.
  float generatorZ = -0.1f;
  // Told whenever the strip crosses into a section: the section and the world x at which it
  // begins. Class-wide: the flame wakes before the generator.
  static inline Event<Section&, float> SectionEntered;

  // How far ahead of the camera the strip is built.
  static constexpr float GenerateAhead = 15;

  // How far behind the camera a chunk's right edge may fall before it goes.
  static constexpr float kRemoveBehind = 15;
  // The removal pass ends the frame's work once it has examined this many chunks.
  static constexpr int kRemoveGuard = 102;
  // At most this many chunks are built per frame.
  static constexpr int kMaxChunksPerFrame = 11;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("SectionStart", SectionStart);
    v("Sections", Sections);
    v("generatorZ", generatorZ);
  }

  // The index in Sections of the section whose range holds `left`: the first one for a `left`
  // before every start, the last one from the last start on.
  int GetSectionIndex(float left) const;
  // The branch templates of `section` whose lane markers all stay within the fire grid's band
  // once the template stands at `currentY` (in the order of Branches).
  std::vector<ChunkDescription*> GetPossibleBranches(float currentY, const Section& section) const;

  float Lane() const { return lane_; }
  int SectionIndex() const { return sectionIndex_; }
  float CurrentLeft() const { return currentLeft_; }
  const std::vector<Ref<ChunkDescription>>& CurrentChunks() const { return currentChunks_; }
  const std::vector<Ref<GameObject>>& ObjectsToRemoveOnRestart() const {
    return objectsToRemoveOnRestart_;
  }
  const std::vector<Ref<GameObject>>& CurrentBackgrounds() const { return currentBackgrounds_; }
  const std::vector<float>& Lefts() const { return lefts_; }
  const std::vector<Ref<GameObject>>& Backgrounds() const { return backgrounds_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Restart();
  void OnEnterLane(float newLane) { lane_ = newLane; }
  void WarmUp();
  void RemoveChunksOutside(float behind, float ahead, bool& guardHit);
  // Builds one chunk at currentLeft; false when the level data gives nothing to build.
  bool BuildChunk();
  void EnterSection(int index, Section& section);
  void SpawnBackground(int index, float left);
  void SetParallaxLimits(int index);
  void ReturnBackground(GameObject& background);
  void DetachRunaways(GameObject& chunk);
  // Half the fire grid's height: lanes keep 3 units inside it.
  float FireGridHalfHeight() const;

  float lane_ = 0;
  int sectionIndex_ = -1;
  float currentLeft_ = 0;
  std::vector<Ref<ChunkDescription>> currentChunks_;
  std::vector<Ref<GameObject>> objectsToRemoveOnRestart_;
  std::vector<Ref<GameObject>> currentBackgrounds_;
  std::vector<float> lefts_;
  std::vector<Ref<GameObject>> backgrounds_;

  bool reportedMissingData_ = false;
  Subscription restartSubscription_;
  Subscription laneSubscription_;
};

}  // namespace ember
