/*
 * Steers the camera by separate paths that meet only in the member fields. Lane and free-camera
 * calls just store a mode and a height, which the next physics step reads in Move, where two
 * springs turn the flame's position into the camera's. Explosions feed the shake, and LateUpdate
 * turns what is left of it into a drawing offset, so following and shaking never mix. A restart
 * runs the same Move, but snapped.
 */
#include "world/game_camera.h"

#include "fire/bomb.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/screen.h"
#include "platform/time/time.h"

namespace ember {

GameCamera::GameCamera() = default;
GameCamera::~GameCamera() = default;

void GameCamera::Awake() {
  Instance = this;
  body_ = gameObject()->GetComponent<Rigidbody2D>();
  cam_ = gameObject()->GetComponent<Camera>();
  currentLaneY_ = 0;
  SubscribeToRestart();
  explodedSubscription_ = Bomb::Exploded.Subscribe([this](Vector3 at) { OnExploded(at); });
  originalShaders_.clear();
  for (const Ref<Material>& material : MaterialsToChangeOnQualityChange) {
    if (!material) continue;
    auto copy = std::make_unique<Material>(*material);
    copy->SetRenderQueue(material->renderQueue());
    originalShaders_.push_back({material, std::move(copy)});
  }
  OnQualityChanged();
}

void GameCamera::Start() {
  // A camera placed before the round controller in the scene subscribes once both exist.
  SubscribeToRestart();
}

void GameCamera::SubscribeToRestart() {
  // Awake and Start both come here; whichever first finds a Level subscribes, and this check keeps
  // the other from doing it again.
  if (restartSubscription_) return;
  Level* level = Level::Instance.Get();
  if (!level) return;
  restartSubscription_ = level->OnRestart.Subscribe([this] { OnRestart(); });
}

void GameCamera::OnDestroy() {
  restartSubscription_.Reset();
  explodedSubscription_.Reset();
  if (Camera* c = cam_.Get()) c->viewOffset = {};
  // Another camera may have taken Instance in its own Awake, and that entry must survive this
  // one's end.
  if (Instance == this) Instance.Reset();
}

// Matches the object itself, not its contents. The result stays owned by this camera, so it must
// not be kept beyond the camera's life.
const Material* GameCamera::CopyOf(const Material& original) const {
  for (const MaterialCopy& entry : originalShaders_)
    if (entry.original == &original) return entry.copy.get();
  return nullptr;
}

void GameCamera::FixedUpdate() {
  Move(false);
}

void GameCamera::OnExploded(Vector3 position) {
  if (!CameraShake::Enabled()) return;
  const Vector3 at = transform().position();
  // Depth is left out, so only the distance across the picture counts. With a Range of 14, a blast
  // 7 units away adds 0.5 strength.
  shake_.Kick(Vector2::Distance({at.x, at.y}, {position.x, position.y}), Time::time());
}

// After every move of the frame, so the offset is drawn around where the camera now stands. A
// shake switched off in the settings stops at once.
void GameCamera::LateUpdate() {
  Camera* c = cam_.Get();
  if (!c) return;
  const float now = Time::time();
  if (shake_.StrengthAt(now) <= 0) {
    // Written even when nothing shakes, or the last offset of a finished shake would stay on the
    // picture.
    c->viewOffset = {};
    return;
  }
  c->viewOffset = CameraShake::Enabled() ? shake_.OffsetAt(now) : Vector2{};
}

void GameCamera::OnRestart() {
  Debug::Log("OnRestart GameCamera");
  currentLaneY_ = 0;
  Move(true);
  startTime_ = Time::time();
}

void GameCamera::FreeCameraStart() {
  isFreeCamera_ = true;
}

void GameCamera::LaneCameraStart(float laneCenterY) {
  isFreeCamera_ = false;
  // Stored before the event is raised, so a listener that asks for CurrentLaneY gets the new
  // height.
  currentLaneY_ = laneCenterY;
  OnEnterLane.Invoke(laneCenterY);
}

float GameCamera::GetPositionOffset() {
  // Without its camera the last measured width stands.
  if (Camera* c = cam_.Get()) {
    Vector3 bottomLeft = c->ScreenToWorldPoint({0, 0, 0});
    Vector3 topRight = c->ScreenToWorldPoint(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0});
    ScreenWidthInWorldUnits = topRight.x - bottomLeft.x;
  }
  // With a width of 20 and an offset of 0.25 this gives 5: the camera stands 5 units right of the
  // flame, which then sits 5 units from the left edge.
  return ScreenWidthInWorldUnits * (0.5f - offset);
}

void GameCamera::Move(bool snap) {
  // Measured before the check for a flame, so the screen width stays current even with nothing to
  // follow.
  const float horizontalOffset = GetPositionOffset();
  // Nothing to follow until the flame's body exists.
  Rigidbody2D* flameBody = player.Get();
  if (!flameBody) return;
  const Vector2 target = flameBody->position();
  springX_.target = target.x;
  springY_.target = isFreeCamera_ ? target.y : currentLaneY_ + yOffsetFromChunkMiddle;
  if (snap) {
    springX_.Snap();
    springY_.Snap();
  }
  const float step = Time::fixedDeltaTime();
  springX_.Update(step);
  springY_.Update(step);
  const float x = horizontalOffset + springX_.current;
  const float y = springY_.current;
  // A snap writes the transform directly and keeps its depth; an ordinary step goes through the
  // physics body, and without one the camera stays put while the springs still advance.
  if (snap) {
    transform().SetPosition({x, y, transform().position().z});
  } else if (Rigidbody2D* own = body_.Get()) {
    own->MovePosition({x, y});
  }
}

void GameCamera::OnQualityChanged() {
  const std::string quality = GameSession::Instance().GetQuality();
  std::vector<Camera*> active = Camera::allCameras();
  if (active.size() != cameras.size()) cameras = std::vector<Ref<Camera>>(active.size());
  for (std::size_t i = 0; i < active.size(); ++i) cameras[i] = active[i];

  for (const Ref<Camera>& entry : cameras) {
    Camera* c = entry.Get();
    if (!c) continue;
    // These starting values are the Low setting, which is why Low has no branch below. Medium adds
    // HDR and post-processing but stays on the forward path.
    bool hdr = false;
    RenderingPath path = RenderingPath::Forward;
    bool postProcessing = false;
    if (quality == "Ultra") {
      hdr = true;
      path = RenderingPath::DeferredShading;
      postProcessing = true;
    } else if (quality == "Medium") {
      hdr = true;
      postProcessing = true;
    } else if (quality != "Low") {
      continue;  // an unknown name leaves the camera as it is
    }
    c->allowHDR = hdr;
    c->renderingPath = path;
    if (auto* layer = c->gameObject()->GetComponent<PostProcessLayer>())
      layer->SetEnabled(postProcessing);
  }
}

}  // namespace ember
