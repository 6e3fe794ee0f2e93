#pragma once
// GameCamera: the scene's camera controller. It follows the flame horizontally on a stiff spring
// and, vertically, either holds the height of the lane it last entered or follows the flame
// freely. Lane and free-camera markers in the chunks switch the mode as the camera's collider
// passes into them; entering a lane marker also tells the generator the new lane height.
// It also applies the picture-quality setting to every active camera, and shakes the drawn
// picture (never the camera itself) when a gas tube goes off nearby.
#include <memory>
#include <string>
#include <vector>

#include "core/spring.h"
#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "world/camera_shake.h"

namespace ember {

class GameCamera final : public Behaviour {
  EMBER_COMPONENT(GameCamera)

  static inline Ref<GameCamera> Instance;

  // Where the flame sits on screen, as a fraction of the screen width from the left edge.
  float offset = 0.5f;
  // Added to the lane height in lane mode (centres the lane band on screen).
  float yOffsetFromChunkMiddle = 0;
  // The flame's body, followed; its position is read.
  Ref<Rigidbody2D> player;
  // Kept for the quality code: a copy of each is stored at creation, nothing else reads them.
  std::vector<Ref<Material>> MaterialsToChangeOnQualityChange;

 private:
  struct MaterialCopy {
    Ref<Material> original;
    std::unique_ptr<Material> copy;
  };
  std::vector<MaterialCopy> originalShaders_;

 public:
  std::string OptimizedCutoutShader;
  std::string OptimizedFadeShader;

 private:
  float currentLaneY_ = 0;
  Ref<Camera> cam_;
  Ref<Rigidbody2D> body_;
  bool isFreeCamera_ = false;
  SpringOne springX_{100, 20};
  SpringOne springY_{60, 20};

 public:
  // Raised with the lane's centre height whenever a lane marker is entered.
  Event<float> OnEnterLane;

 private:
  float startTime_ = 0;

 public:
  // Width of the visible screen in world units; measured at every move, on this engine's screen.
  float ScreenWidthInWorldUnits = 0;

 private:
  // Reused for the list of active cameras; reallocated only when their number changes.
  static inline std::vector<Ref<Camera>> cameras = std::vector<Ref<Camera>>(2);

 public:
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("offset", offset);
    v("yOffsetFromChunkMiddle", yOffsetFromChunkMiddle);
    v("player", player);
    v("MaterialsToChangeOnQualityChange", MaterialsToChangeOnQualityChange);
    v("OptimizedCutoutShader", OptimizedCutoutShader);
    v("OptimizedFadeShader", OptimizedFadeShader);
  }

  GameCamera();
  ~GameCamera() override;

  // Switch to free mode: the camera follows the flame vertically.
  void FreeCameraStart();
  // Switch to lane mode at that height and tell the listeners of OnEnterLane.
  void LaneCameraStart(float laneCenterY);
  // One follow step; `snap` jumps to the flame with no spring lag.
  void Move(bool snap);
  // Applies the stored quality name to every active camera.
  static void OnQualityChanged();
  // The quality levels change no material, so there is nothing to restore.
  void RestoreMaterialsToOriginalShaders() {}

  bool IsFreeCamera() const { return isFreeCamera_; }
  float CurrentLaneY() const { return currentLaneY_; }
  float StartTime() const { return startTime_; }
  const SpringOne& SpringX() const { return springX_; }
  const SpringOne& SpringY() const { return springY_; }
  // The shake of the drawn picture; its tuning may be changed.
  CameraShake& Shake() { return shake_; }
  // The stored copy of a listed material, or null.
  const Material* CopyOf(const Material& original) const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  float GetPositionOffset();
  void OnRestart();
  void SubscribeToRestart();
  void OnExploded(Vector3 position);

  CameraShake shake_;
  Subscription restartSubscription_;
  Subscription explodedSubscription_;
};

}  // namespace ember
