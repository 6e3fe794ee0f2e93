#pragma once
// Quality levels by name, and the waits of the frame pacing. The levels trade picture for
// cost, which on a phone is mostly pixels filled: "Ultra" draws the world at full size with
// soft shadows, a half-size light map and the post-processing pass; "Medium" draws the world
// at half size (scaled up once at the end) with hard shadows, a quarter-size light map and the
// post-processing pass; "Low" the world at half size, no shadows, a quarter-size light map and
// no post-processing. The chosen level and vsync are the current engine's: a new engine
// starts at "Ultra" with vsync on.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_state.h"

namespace ember {

struct QualityLevel {
  const char* name;
  bool shadows;         // extruded meshes cast shadows from lights that ask for them
  bool softShadows;     // shadows drawn with a soft edge
  int lightMapDivisor;  // the light map is drawn at 1/divisor of the screen size
  bool postProcessing;  // cameras' post-processing layers may run
  int sceneDivisor;     // the world is drawn at 1/divisor of the screen size, then scaled up
  bool sharpUpscale;    // ... without filtering: blocks of whole pixels, at half the cost
};

class QualitySettings {
 public:
  static constexpr std::array<QualityLevel, 3> kLevels{{
      {"Ultra", true, true, 2, true, 1, false},
      {"Medium", true, false, 4, true, 2, true},
      {"Low", false, false, 4, false, 2, true},
  }};

  static std::vector<std::string> names() {
    std::vector<std::string> out;
    out.reserve(kLevels.size());
    for (const auto& l : kLevels) out.emplace_back(l.name);
    return out;
  }
  static int GetQualityLevel() { return state().level; }
  // Out-of-range levels are ignored. `applyExpensiveChanges` is accepted for callers that ask
  // for it; every change here is cheap to apply at once.
  static void SetQualityLevel(int index, bool /*applyExpensiveChanges*/ = true) {
    if (index >= 0 && index < static_cast<int>(kLevels.size())) state().level = index;
  }
  // The level's index, or -1 for a name that is not a level (exact comparison).
  static int IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kLevels.size(); ++i)
      if (name == kLevels[i].name) return static_cast<int>(i);
    return -1;
  }
  static const QualityLevel& current() { return kLevels[static_cast<std::size_t>(state().level)]; }

  // 0: present frames at once; 1: wait for every vertical refresh.
  static int vSyncCount() { return state().vSyncCount; }
  static void SetVSyncCount(int count) { state().vSyncCount = count < 0 ? 0 : count; }

 private:
  // The current engine's choice.
  static QualityState& state() { return EngineState::Current().quality; }
};

}  // namespace ember
