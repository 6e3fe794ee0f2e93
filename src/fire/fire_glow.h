#pragma once
// FireGlow: the warm light and the rising smoke of a burning tile, put on the pooled flame
// visual. A light and a smoke plume on every tile would cost a burning floor dozens of each,
// so only the tiles of one column in `EveryNthColumn` switch theirs on: a floor in flames is
// still lit along its whole length, at a third of the price. The light sways gently on a slow
// sine with a phase taken from the instance id (not from Random, so a run's draws stay as they
// were), in the same unhurried way as the flame's own flicker.
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "platform/render/light.h"

namespace ember {

class FireGlow final : public Behaviour {
  EMBER_COMPONENT(FireGlow)

  // The light and the smoke, each on a child object that is switched on and off.
  Ref<Light> Glow;
  Ref<GameObject> Smoke;
  // One column of tiles in this many carries them; the width of a column in world units.
  int EveryNthColumn = 3;
  float ColumnWidth = 1;
  // How far the light's intensity dips below its rest value, as a fraction of it.
  float IntensityWobble = 0.2f;
  // Seconds per swing of the light.
  static constexpr float kSwingSeconds = 0.7f;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Glow", Glow);
    v("Smoke", Smoke);
    v("EveryNthColumn", EveryNthColumn);
    v("ColumnWidth", ColumnWidth);
    v("IntensityWobble", IntensityWobble);
  }

  // Whether a tile at world x carries the light and the smoke.
  bool CarriesExtrasAt(float x) const;
  bool ShowsExtras() const { return shown_; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Show(bool shown);

  float restIntensity_ = 1;
  float phase_ = 0;
  bool shown_ = false;
};

}  // namespace ember
