#pragma once
// FireWall: the wall of fire that chases the flame. After a restart it stands dormant at
// x = -10 until the first tile of the fire grid burns; from then on its goal advances at the
// section speed plus SpeedOffsetToSectionSpeed, every new fire pulls the goal to 1 unit behind
// that tile, and the wall follows its goal on a spring at the camera's height. When the flame
// falls behind it during play, the round is lost. While it burns it plays the looping "Burning",
// louder the nearer it is to the camera and panned towards its side; the sound fades out during
// a pause and when the wall goes out.
#include "core/spring.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/event.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace ember {

class FireWall final : public Behaviour {
  EMBER_COMPONENT(FireWall)

  // The one wall; made from the resource "FireWall" (body at (0, 0)) when none exists yet, in
  // the active scene. Null when the resource cannot be made into a wall (the load has logged why).
  static FireWall* Instance();
  // The same, but a new wall is made in `scene` (the fire grid's), so that it dies with it.
  static FireWall* InstanceIn(SceneId scene);

  // Where the wall waits after a restart.
  static constexpr float kDormantX = -10;
  // Seconds of real time the sound takes to fade out (going out, pausing).
  static constexpr float kFadeOutSeconds = 0.5f;

  // Added to the section speed when the goal advances.
  float SpeedOffsetToSectionSpeed = -2;

 private:
  static inline Ref<FireWall> instance;
  bool isOnFire_ = false;
  Ref<AudioSource> audioBurning_;
  Ref<Rigidbody2D> body_;

 public:
  // Damping and stiffness of the chase spring.
  float Damp = 80;
  float Accelleration = 100;

 private:
  SpringOne lerpToPos_{100, 80};  // target: the wall's goal along x
  bool wasPaused_ = false;

 public:
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("SpeedOffsetToSectionSpeed", SpeedOffsetToSectionSpeed);
    v("Damp", Damp);
    v("Accelleration", Accelleration);
  }

  // Called by the fire grid for every newly recorded tile, with the tile's centre.
  void StartFire(Vector2 position);
  // Back to the dormant state at x = -10.
  void OnRestart();

  bool IsOnFire() const { return isOnFire_; }
  float Goal() const { return lerpToPos_.target; }
  const SpringOne& Spring() const { return lerpToPos_; }
  AudioSource* BurningSound() const { return audioBurning_.Get(); }
  Rigidbody2D* Body() const { return body_.Get(); }

  // The burning sound's loudness and stereo position for a wall `d` units right of the camera
  // (negative: to its left): 1.0 within 5 units, 0.1 from 20 on; panned up to halfway.
  static float VolumeAt(float d);
  static float PanAt(float d);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void StopFire();
  void SubscribeToRestart();
  // The height the wall rides at: that of the camera it is drawn by (the main camera).
  float RideHeight() const;

  Subscription restartSubscription_;
};

}  // namespace ember
