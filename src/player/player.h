#pragma once
// Player: the living flame the user steers. This file covers its flight: each physics step it
// is lifted while the user holds and pushed down while they let go, boosted forward for a while
// (then the boost recharges), driven forward by the round's speed model and held back by a
// speed-dependent drag. Its visual leans with its speed, its light blends from room to room as
// it crosses section boundaries, and it stops at the end of a round and goes back to its start
// point at a restart.
// Its mood: every contact tries to set the touched tile alight; repeated knocks make it angry
// (and faster) until AngryDuration has passed or a sprinkler soaks it. It pulls a face that
// follows its mood and whether the user holds, or for half a second after a hard knock a hit
// face, and it laughs, cries out, crackles and sparks.
#include <string>
#include <vector>

#include "core/spring.h"
#include "flow/round_flame.h"
#include "platform/engine/event.h"
#include "platform/math/animation_curve.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "platform/objects/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"

namespace ember {

class Light;
class Section;

class Player final : public RoundFlame {
  EMBER_COMPONENT(Player)

  // The flame's physics body; the camera follows it.
  Ref<Rigidbody2D> body;
  // The flame's visual, which leans with the horizontal speed.
  Ref<Transform> Flame;
  // Shows the face. The sets: calm while held / not held, angry while held (also the hit faces
  // while angry) / not held, and the hit faces while calm, the last one for a head-on knock.
  Ref<SpriteRenderer> Face;
  std::vector<Ref<Sprite>> Faces;
  std::vector<Ref<Sprite>> FacesAlt;
  std::vector<Ref<Sprite>> AngryFaces;
  std::vector<Ref<Sprite>> AngryFacesAlt;
  std::vector<Ref<Sprite>> HitFaces;

 private:
  float lastHitFaceChange_ = 0;  // a hit-face phase lasts 0.5 s from here
  int faceIndex_ = 0;            // the face within a set, modulo its length

 public:
  // Upward force while held; vertical force while not held (negative: downward).
  float Lift = 10;
  float DownForce = -1;
  // Forward force while a boost pushes.
  float BoostForce = 1;
  // How long after a sprinkler hit the wet speed modifier applies.
  float TimeToUseSprinklerSpeed = 3;
  // Maps the body's speed to its linear drag (times DragMultiplyer).
  AnimationCurve VelocityToDrag;
  float DragMultiplyer = 1;
  // Stiffness and damping of the lean spring.
  float RotationSpeed = 100;
  float RotationDamp = 10;

 private:
  Vector2 awakePosition_{};  // the start point of every round
  float lastHitBySprinkler_ = -100;
  SpringVector2 rotationSpring_;  // x is the lean angle
  float lastCollision_ = 0;       // the latest contact step

 public:
  // Knocks counted towards anger.
  int AngryHits = 0;

 private:
  bool isAngry_ = false;
  Vector3 defaultScale_{1, 1, 1};
  Ref<Light> playerLight_;
  Ref<Section> currentSection_;
  Ref<Section> nextSection_;  // being entered while the light blends
  float nextSectionPosition_ = 0;
  float prevLerp_ = 0;  // the light blend of the previous frame (the room name changes at 0.5)

 public:
  static inline Ref<Player> Instance;

 private:
  bool isAlternative_ = false;  // the not-held face sets

 public:
  // A boost pushes for BoostDuration and is ready again BoostCooldown after it ended.
  float BoostDuration = 1;
  float BoostCooldown = 15;

 private:
  float boostActivatedTime_ = -100;
  bool boostActivated_ = false;
  float lastSpawnFireSfxPlayed_ = 0;

 public:
  // The flame's sounds in the sound registry; a pick never repeats the list's last one.
  static inline const std::vector<std::string> SfxCatchFire{"CatchFire (1)", "CatchFire (2)",
                                                            "CatchFire (3)", "CatchFire (4)"};
  static inline const std::vector<std::string> SfxCollidSparkObject{
      "CollideSpark (1)", "CollideSpark (2)", "CollideSpark (3)", "CollideSpark (4)"};
  static inline const std::vector<std::string> SfxLaugh{"VO-Laugh (1)", "VO-Laugh (2)",
                                                        "VO-Laugh (3)", "VO-Laugh (4)",
                                                        "VO-Laugh (5)", "VO-Laugh (6)"};
  static inline const std::vector<std::string> SfxHit{"VO-Hit (1)", "VO-Hit (2)", "VO-Hit (3)",
                                                      "VO-Hit (4)", "VO-Hit (5)", "VO-Hit (6)",
                                                      "VO-Hit (7)", "VO-Hit (8)", "VO-Hit (9)"};

 private:
  int lastSfxLaughIndex_ = -1;
  int lastSfxHitIndex_ = -1;
  int lastCatchFireIndex_ = -1;
  int lastSfxCollideSparkIndex_ = -1;
  bool wasInHitFacePhase_ = false;

 public:
  // Knocks (each after more than 0.5 s free of contact) that make the flame angry, and how long
  // the anger lasts.
  int GetsAngryAfterHits = 4;
  float AngryDuration = 5;

 private:
  float gotAngryAt_ = 0;

 public:
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("body", body);
    v("Flame", Flame);
    v("Face", Face);
    v("Faces", Faces);
    v("FacesAlt", FacesAlt);
    v("AngryFaces", AngryFaces);
    v("AngryFacesAlt", AngryFacesAlt);
    v("HitFaces", HitFaces);
    v("Lift", Lift);
    v("DownForce", DownForce);
    v("BoostForce", BoostForce);
    v("TimeToUseSprinklerSpeed", TimeToUseSprinklerSpeed);
    v("VelocityToDrag", VelocityToDrag);
    v("DragMultiplyer", DragMultiplyer);
    v("RotationSpeed", RotationSpeed);
    v("RotationDamp", RotationDamp);
    v("BoostDuration", BoostDuration);
    v("BoostCooldown", BoostCooldown);
    v("GetsAngryAfterHits", GetsAngryAfterHits);
    v("AngryDuration", AngryDuration);
  }

  // What the HUD shows of the flame. Class-wide: the screens live in the menu scene, which is
  // made before any flame; without a menu nobody listens.
  // Every frame of a waiting or running round: the distance flown (the round's DistanceTraveled).
  static inline Event<float> DistanceMeasured;
  // The room to show: the first section of a round at once, a later one as the flame crosses
  // its boundary.
  static inline Event<const Section&> SectionShown;
  // Every physics step of play: whether a boost may start (false while one pushes or recharges);
  // and true at every restart.
  static inline Event<bool> BoostReadiness;
  // Every physics step while the boost pushes or recharges: its charge (BoostAmountPercentAt).
  static inline Event<float> BoostCharge;
  // The round has ended and the flame has stopped.
  static inline Event<> Stopped;

  // Whenever the flame's section changes (the section generator announces it): the section
  // being entered and the world x at which it begins.
  void SetSection(Section* section, float position);
  // The current section's speed class (Normal while there is none).
  SpeedZone GetCurrentSpeedZone() const override;
  Section* CurrentSection() const { return currentSection_.Get(); }
  Section* NextSection() const { return nextSection_.Get(); }

  // The round controller's OnFinish: the flame stops where it is.
  void OnFinish();

  // What a bot reads.
  Vector2 Position() const;
  float PositionX() const override { return Position().x; }
  Vector2 Velocity() const;
  Vector2 AwakePosition() const { return awakePosition_; }
  // A boost may start: more than BoostCooldown + BoostDuration since the last one started.
  bool IsBoostReady() const { return IsBoostReadyAt(Time::time()); }
  bool IsBoostReadyAt(float now) const;
  // The boost charge: negative while a boost pushes, 0 to 1 over the cooldown.
  float BoostAmountPercentAt(float now) const;
  bool IsBoosting() const { return boostActivated_; }
  float LastBoostTime() const { return boostActivatedTime_; }
  bool IsAngry() const { return isAngry_; }
  float GotAngryAt() const { return gotAngryAt_; }
  // The not-held face sets are in use (set each physics step of play).
  bool IsAlternative() const { return isAlternative_; }
  int FaceIndex() const { return faceIndex_; }
  // Less than 0.5 s of game time since the last hard knock: the hit face stays.
  bool InHitFacePhase() const;
  // The forward force of this physics step: the section's speed plus at most one modifier
  // (anger before soaking); 0 without a round controller or a current section.
  float CurrentSpeed() const;
  // The lean angle the flame's visual is turned to (degrees, counter-clockwise).
  float LeanAngle() const { return rotationSpring_.current.x; }

  // The flame's voice: a laugh (start of play, a boost, a pushing area) and a cry (a hard knock,
  // a gas tube going off), never the same sound twice in a row, played at the flame.
  void PlayLaugh();
  void PlayHit();
  // A sprinkler's spray soaks the flame: the wet speed bonus runs from now, and it calms down.
  void HitBySprinkler() override;
  float LastHitBySprinkler() const { return lastHitBySprinkler_; }

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // Every step the flame touches something: it tries to set the touched tile alight, counts a
  // new knock, and pulls a hit face on a hard one.
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionStay2D(const Collision2D& collision) override;

 private:
  void StartPlay();
  void ApplyBoost(float now);
  void UpdateLean();
  void UpdateSectionTransition();
  void SetLight(Color color, float intensity);
  void OnRestart();
  // The calm mood: not angry, no knocks counted, the normal scale.
  void MakeScared();
  // Anger does not change the size either.
  void MakeAngry();
  // The face of the mood and the held / not-held sets; outside a hit-face phase only.
  void UpdateFace();
  void OnContact(const Collision2D& collision);
  void ShowHitFace(Vector2 normal);
  void ShowFace(const std::vector<Ref<Sprite>>& set, int index);

  Subscription finishSubscription_;
  Subscription restartSubscription_;
  Subscription flameActiveSubscription_;
  Subscription sectionSubscription_;
  Subscription detonationSubscription_;
};

}  // namespace ember
