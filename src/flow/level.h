#pragma once
// Level: the round controller of the game scene. It prepares the scene when it is created,
// starts the round clock on the flame's first press, computes the forward speed that grows with
// round time and distance, ends the round (telling whoever shows it the round's figures), and
// restarts it: everyone subscribed to OnRestart resets itself, and 0.5 s later every loose
// physics body recorded before the first frame is put back where it stood, asleep. It also culls
// loose bodies that have fallen behind the camera (round robin, 100 per frame). It never calls a
// screen: the screens listen.
#include <vector>

#include "flow/round_flame.h"
#include "flow/speed_zone.h"
#include "platform/engine/event.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"

namespace ember {

class Pickup;
class Rigidbody2D;

// One recorded loose body: where it stood before the first frame.
struct RbState {
  Vector2 pos{};
  float rot = 0;  // degrees
  Ref<Rigidbody2D> rb;
};

class Level final : public Behaviour {
  EMBER_COMPONENT(Level)

  static inline Ref<Level> Instance;

  Event<> OnRestart;
  Event<> OnFinish;
  // Told at every restart just before OnRestart: the fire grid forgets the last round's fires.
  Event<> OnClear;

  // A round's figures as it ends; the screen that shows them says so.
  struct RoundEnd {
    bool success = false;
    float seconds = 0;   // the round time, measured up to the end
    float distance = 0;  // DistanceTraveled
    int pickupCount = 0;
    bool shown = false;
  };
  // Class-wide: the screens live in the menu scene, which is made before any round controller.
  // Told as a round ends, before "GameOver" and OnFinish: the HUD goes, the result is shown.
  static inline Event<RoundEnd&> Finishing;
  // Told at the second stage of every restart, before the recorded bodies go back: the result
  // screen hides.
  static inline Event<> RestartSecondStage;
  // Told at every matchbox caught, with the round's count so far: the HUD counts them.
  static inline Event<int> PickupsCounted;

  // Base forward speeds per section speed class (forces on the flame; drag turns them into
  // travelling speed).
  float SpeedSectionNormal = 6;
  float SpeedSectionFast = 8;
  float SpeedSectionSlow = 4;
  // Added on top of the section speed while the flame is angry, or for a while after a
  // sprinkler soaked it (never both).
  float SpeedModifierAngry = 2;
  float SpeedModifierWet = 2;
  // The time factor of the speed scale after 60 s of round time (a straight line from 1 at 0 s,
  // not clamped).
  float SpeedScaleAt60Seconds = 3;
  // Distance flown in this round; written each frame by the flame while waiting or playing.
  float DistanceTraveled = 0;
  // Layers whose colliders mark areas where backgrounds are not blocked.
  int NonBlockingAreaLayer = 0;

 private:
  float roundStartTime_ = 0;
  int pickupCount_ = 0;
  std::vector<RbState> rbStates_;
  int cullRbIndex_ = 0;
  Ref<RoundFlame> flame_;

 public:
  // When true a failure does not end the round.
  bool Invincible = false;

 private:
  bool running_ = false;
  bool lastRoundSucceeded_ = false;

 public:
  // Where the distance ramp of the speed scale begins (world x), and what it adds per 100 units
  // beyond that.
  float RampupStartsAtPosition = 1000;
  float RampupPer100Units = 1;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("SpeedSectionNormal", SpeedSectionNormal);
    v("SpeedSectionFast", SpeedSectionFast);
    v("SpeedSectionSlow", SpeedSectionSlow);
    v("SpeedModifierAngry", SpeedModifierAngry);
    v("SpeedModifierWet", SpeedModifierWet);
    v("SpeedScaleAt60Seconds", SpeedScaleAt60Seconds);
    v("DistanceTraveled", DistanceTraveled);
    v("NonBlockingAreaLayer", NonBlockingAreaLayer);
    v("Invincible", Invincible);
    v("RampupStartsAtPosition", RampupStartsAtPosition);
    v("RampupPer100Units", RampupPer100Units);
  }

  Level();

  bool Running() const { return running_; }
  void SetRunning(bool value) { running_ = value; }
  // Seconds of game time since the round started; 0 while no round runs.
  float roundTime() const;
  // Time factor (1 + (SpeedScaleAt60Seconds - 1) * t / 60) plus the distance ramp beyond
  // RampupStartsAtPosition. Recomputed at every query.
  float SpeedScale() const;
  float GetSpeed(SpeedZone speed) const;
  // The speed of the flame's current section (Normal while it has none).
  float GetSpeed() const;
  // The flame the speed model reads: it registers itself when it wakes, after the round
  // controller. Null without one (the speed model then reads x = 0 and Normal).
  void SetFlame(RoundFlame& flame) { flame_ = &flame; }
  RoundFlame* flame() const { return flame_.Get(); }
  int PickupCount() const { return pickupCount_; }
  // Whether the last round that ended was won (the finish line) rather than failed.
  bool LastRoundSucceeded() const { return lastRoundSucceeded_; }
  // The bodies recorded before the first frame, in the engine's order.
  const std::vector<RbState>& recordedBodies() const { return rbStates_; }

  void StartRound();
  // Ends the round, won or failed: Finishing, "GameOver", OnFinish, state Result.
  void Finish(bool success);
  // The fire wall caught the flame: the round ends unless Invincible.
  void Failed();
  // Back to WaitingToPlay; OnRestart now, the recorded bodies back in place 0.5 s later.
  void Restart();
  void PickedUp(const Pickup* pickup);
  // Whether a box at (x, y) of `size`, rotated by `angle` degrees, overlaps a collider on the
  // layers of NonBlockingAreaLayer.
  bool IsWithinNonblockingArea(float x, float y, Vector2 size, float angle) const;
  // Scene checking: gives every sprite renderer without a usable sprite the "missing_sprite"
  // resource. The round does not call it.
  static void ReplaceMissingSprites();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static void FixUpShadowCasters();
  void RecordLooseBodies();
  void RestoreRecordedBodies();
  void CullFallenBodies();
};

}  // namespace ember
