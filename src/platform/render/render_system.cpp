#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <span>

#include "platform/render/camera.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/font_cache.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/post_process_painter.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_painter.h"
#include "platform/render/screen.h"
#include "platform/render/screen_layer.h"
#include "platform/render/text.h"
#include "platform/render/texture_cache.h"

namespace ember {
namespace {
bool IsScreenText(const Renderer& r) {
  return r.kind() == RendererKind::Text && static_cast<const Text&>(r).space == TextSpace::Screen &&
         !ScreenLayers::Claimed(r);
}
}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* renderer, std::function<void()> present)
    : renderer_(renderer),
      present_(std::move(present)),
      textures_(std::make_unique<TextureCache>(renderer)),
      fonts_(std::make_unique<FontCache>(renderer)),
      painter_(std::make_unique<ScenePainter>(renderer, *textures_, *fonts_)),
      lights_(std::make_unique<LightPainter>(renderer)),
      post_(std::make_unique<PostProcessPainter>(renderer)),
      overlay_(std::make_unique<DebugOverlay>(renderer, *fonts_)),
      screenLayers_(std::make_unique<ScreenLayers>(
          ScreenLayerContext{renderer, textures_.get(), fonts_.get()})) {
  // What the engine draws into is the screen its game sees.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Screen::SetSize(w, h);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetSpriteBatching(SpriteBatching batching) {
  painter_->SetBatching(batching);
}

SpriteBatching RenderSystem::spriteBatching() const {
  return painter_->batching();
}

void RenderSystem::Draw() {
  DrawFrame();
  if (present_) present_();
}

void RenderSystem::DrawFrame() {
  auto start = std::chrono::steady_clock::now();
  // The overlay is drawn before this frame's figures are complete: it shows the last frame's.
  RenderStats last = stats_;
  stats_ = RenderStats{};
  painter_->ResetCounters();
  // The surface's own size, not the Screen the game reads: a picture may differ from the window.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  surfaceWidth_ = std::max(w, 1);
  surfaceHeight_ = std::max(h, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  if (RenderRegistry* registry = RenderRegistry::Existing()) {
    cameras_ = registry->cameras.members();
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // An object destroyed this frame is still switched on until the frame ends; it is not drawn.
    renderers_.clear();
    for (Renderer* r : registry->renderers.members())
      if (!r->gameObject()->destroyPending()) renderers_.push_back(r);
    CollectShadowCasters();
    activeLights_.clear();
    for (Light* l : registry->lights.members())
      if (!l->gameObject()->destroyPending() && l->range > 0 && l->intensity > 0)
        activeLights_.push_back(l);
    for (Camera* c : cameras_) DrawCamera(*c);
    stats_.cameras = static_cast<int>(cameras_.size());
    DrawScreenText();
  }
  SDL_RenderSetViewport(renderer_, nullptr);
  screenLayers_->Draw(surfaceWidth_, surfaceHeight_);
  stats_.drawCalls = painter_->drawCalls() + screenLayers_->drawCalls();
  stats_.shadows = lights_->shadowsDrawn();
  stats_.lights = static_cast<int>(activeLights_.size());
  DrawOverlay(last);
  fonts_->EndFrame();
  textures_->EndFrame();
  stats_.drawSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::DrawOverlay(const RenderStats& shown) {
  Camera* main = Camera::main();
  SDL_Rect viewport{};
  ViewMapping mapping = main ? MappingFor(*main, viewport) : ViewMapping{};
  overlay_->Draw(main ? &mapping : nullptr, viewport, shown);
}

ViewMapping RenderSystem::MappingFor(const Camera& camera, SDL_Rect& viewport) const {
  Rect pr = camera.pixelRect(surfaceWidth_, surfaceHeight_);
  viewport = {static_cast<int>(pr.x + 0.5f), static_cast<int>(pr.y + 0.5f),
              static_cast<int>(pr.width + 0.5f), static_cast<int>(pr.height + 0.5f)};
  ViewMapping mapping;
  mapping.center = camera.transform().position();
  float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
  mapping.pixelsPerUnit = static_cast<float>(std::max(viewport.h, 1)) / (2 * size);
  mapping.viewport = {0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
  return mapping;
}

void RenderSystem::CollectShadowCasters() {
  casterCount_ = 0;
  for (Renderer* any : renderers_) {
    if (any->kind() != RendererKind::Mesh) continue;
    auto* r = static_cast<MeshRenderer*>(any);
    if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
    MeshFilter* filter = r->gameObject()->GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
    if (!mesh || mesh->vertices().size() < 3 || !mesh->HasValidTriangles()) continue;
    if (casterCount_ == casters_.size()) casters_.emplace_back();
    ShadowCaster& caster = casters_[casterCount_++];
    caster.points.clear();
    Transform& t = r->transform();
    for (const Vector3& v : mesh->vertices()) caster.points.push_back(t.TransformPoint(v));
    caster.triangles = mesh->triangles();
    caster.min = caster.max = caster.points.front();
    for (Vector2 p : caster.points) {
      caster.min = {std::min(caster.min.x, p.x), std::min(caster.min.y, p.y)};
      caster.max = {std::max(caster.max.x, p.x), std::max(caster.max.y, p.y)};
    }
  }
}

void RenderSystem::DrawCamera(Camera& camera) {
  SDL_Rect viewport{};
  ViewMapping mapping = MappingFor(camera, viewport);
  if (viewport.w <= 0 || viewport.h <= 0 || camera.orthographicSize <= 0) return;
  const QualityLevel& quality = QualitySettings::current();
  painter_->SetMapping(mapping);

  // With post-processing the scene is drawn into its own picture first.
  PostProcessLayer* layer = camera.gameObject()->GetComponent<PostProcessLayer>();
  bool post = layer && layer->enabled() && quality.postProcessing;
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  SDL_Texture* scene = post ? post_->SceneTarget(viewport.w, viewport.h) : nullptr;
  SDL_Rect drawViewport = viewport;
  if (scene) {
    SDL_SetRenderTarget(renderer_, scene);
    drawViewport = {0, 0, viewport.w, viewport.h};
  }
  SDL_RenderSetViewport(renderer_, &drawViewport);
  SDL_Color bg = ToSdlColor(camera.backgroundColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, nullptr);

  keys_.clear();
  for (Renderer* r : renderers_) {
    if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly || IsScreenText(*r) ||
        ScreenLayers::Claimed(*r))
      continue;
    keys_.push_back(MakeDrawKey(*r));
  }
  SortDrawKeys(keys_);
  stats_.renderers += static_cast<int>(keys_.size());
  for (const DrawKey& key : keys_) painter_->Draw(*key.renderer);
  painter_->Flush();

  if (RenderSettings::lightingEnabled() && !activeLights_.empty()) {
    // Only the casters gathered this frame take part (the rest are kept for their buffers).
    std::span<const ShadowCaster> casters(casters_.data(), casterCount_);
    int limit = camera.renderingPath == RenderingPath::DeferredShading ? 0 : maxForwardLights;
    lights_->Apply(mapping, activeLights_, casters, quality, limit, drawViewport);
    if (camera.allowHDR) lights_->DrawGlow(mapping, activeLights_, drawViewport);
  }

  if (scene) {
    SDL_SetRenderTarget(renderer_, screen);
    post_->Composite(*layer, viewport);
  }
}

void RenderSystem::DrawScreenText() {
  screenKeys_.clear();
  for (Renderer* r : renderers_)
    if (IsScreenText(*r)) screenKeys_.push_back(MakeDrawKey(*r));
  if (screenKeys_.empty()) return;
  SortDrawKeys(screenKeys_);
  SDL_RenderSetViewport(renderer_, nullptr);
  painter_->SetCanvasScale(static_cast<float>(surfaceHeight_) / Text::kReferenceHeight);
  for (const DrawKey& key : screenKeys_) painter_->DrawText(*static_cast<Text*>(key.renderer));
  painter_->Flush();
}

}  // namespace ember
