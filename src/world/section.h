#pragma once
// The level data: a section is a stretch of the building that designers prepare (its chunks,
// the branches allowed as its first chunk, its background, light, room name and speed class).
#include <string>
#include <vector>

#include "flow/speed_zone.h"
#include "platform/data/data_asset.h"
#include "platform/objects/game_object.h"
#include "world/chunk_description.h"

namespace ember {

class Section : public DataAsset {
  EMBER_DATA_ASSET(Section)
  template <class V>
  void Fields(V& v) {
    v("SectionName", SectionName);
    v("isNameNumbered", isNameNumbered);
    v("Background", Background);
    v("Chunks", Chunks);
    v("Branches", Branches);
    v("LightColor", LightColor);
    v("Intensity", Intensity);
    v("Speed", Speed);
  }

  std::string SectionName;                      // the room's name; empty for none
  bool isNameNumbered = false;                  // the name takes a running count
  Ref<GameObject> Background;                   // template, taken from the pool
  std::vector<Ref<ChunkDescription>> Chunks;    // templates; never empty
  std::vector<Ref<ChunkDescription>> Branches;  // candidates for the first chunk
  Color LightColor = Color::white();
  float Intensity = 1;
  SpeedZone Speed = SpeedZone::Normal;
};

// One entry of the generator's list: where a section begins.
struct SectionArrangement {
  float Start = 0;
  Ref<::ember::Section> Section;  // NOLINT: the data files name the field "Section"
  template <class V>
  void Fields(V& v) {
    v("Start", Start);
    v("Section", Section);
  }
};

}  // namespace ember
