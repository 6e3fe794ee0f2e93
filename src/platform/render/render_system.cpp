/*
 * Draws one frame. DrawFrame measures the surface, gathers cameras, renderers, shadow casters and
 * lights from the registry, and then calls DrawCamera for each camera before the parts that belong
 * to no camera. DrawCamera reads the shared lists renderers_, activeLights_ and casters_, so these
 * must be filled first. It builds the light map, draws the world, multiplies the two and adds glow
 * and bloom, either straight on the screen or in a picture composited at the end. The shared fill_
 * meter keeps counting throughout, and differences between its readings become the pass figures in
 * stats_.
 */
#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
// DrawCamera skips what this accepts and DrawScreenText draws it, so such a text appears once per
// frame however many cameras there are. Text claimed by a screen layer is left out of both.
bool IsScreenText(const Renderer& r) {
  return r.kind() == RendererKind::Text && static_cast<const Text&>(r).space == TextSpace::Screen &&
         !ScreenLayers::Claimed(r);
}
}  // namespace

// The painter and the overlay borrow the two caches. Members are built in the order of their
// declaration in the header, so the caches must stay declared before their users; they are then
// also destroyed after them.
RenderSystem::RenderSystem(SDL_Renderer* renderer, std::function<void()> present)
    : renderer_(renderer),
      present_(std::move(present)),
      textures_(std::make_unique<TextureCache>(renderer)),
      fonts_(std::make_unique<FontCache>(renderer)),
      painter_(std::make_unique<ScenePainter>(renderer, *textures_, *fonts_, fill_)),
      lights_(std::make_unique<LightPainter>(renderer, fill_)),
      post_(std::make_unique<PostProcessPainter>(renderer, fill_)),
      overlay_(std::make_unique<DebugOverlay>(renderer, *fonts_)),
      screenLayers_(std::make_unique<ScreenLayers>(
          ScreenLayerContext{renderer, textures_.get(), fonts_.get()})) {
  // What the engine draws into is the screen its game sees.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Screen::SetSize(w, h);
}

// Defined here because the header only forward-declares most of the owned types, and unique_ptr
// needs the complete type to delete one.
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
  // The pass figures and the renderer count are added up camera by camera, so they have to start
  // from zero.
  stats_ = RenderStats{};
  painter_->ResetCounters();
  // The surface's own size, not the Screen the game reads: a picture may differ from the window.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // At least 1 in both directions, so that later sizes and divisions never meet an empty surface.
  surfaceWidth_ = std::max(w, 1);
  surfaceHeight_ = std::max(h, 1);
  fill_.Reset(surfaceWidth_, surfaceHeight_);
  SDL_RenderSetViewport(renderer_, nullptr);
  RenderRegistry* registry = RenderRegistry::Existing();
  cameras_.clear();
  if (registry) {
    // A copy is sorted, which leaves the registry's own order alone. The sort is stable: cameras
    // of equal depth keep their registry order from frame to frame.
    cameras_ = registry->cameras.members();
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
  }
  // A camera that fills the surface paints every pixel of it; otherwise the rest is black.
  bool covered = std::any_of(cameras_.begin(), cameras_.end(), [&](const Camera* c) {
    // The viewport must reach all four edges. A camera with no orthographic size is refused
    // because DrawCamera returns early for it and would leave the old pixels standing.
    SDL_Rect v{};
    MappingFor(*c, v);
    return c->orthographicSize > 0 && v.x <= 0 && v.y <= 0 && v.x + v.w >= surfaceWidth_ &&
           v.y + v.h >= surfaceHeight_;
  });
  if (!covered) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // A null rectangle stands for the whole target. The cast picks the overload, since AddRect
    // also takes floating-point rectangles.
    fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
  }

  if (registry) {
    // An object destroyed this frame is still switched on until the frame ends; it is not drawn.
    renderers_.clear();
    for (Renderer* r : registry->renderers.members())
      if (!r->gameObject()->destroyPending()) renderers_.push_back(r);
    // Works on the renderers_ list just filled, and once for the whole frame: the outlines are in
    // world space, so every camera can use them.
    CollectShadowCasters();
    activeLights_.clear();
    for (Light* l : registry->lights.members())
      if (!l->gameObject()->destroyPending() && l->range > 0 && l->intensity > 0)
        activeLights_.push_back(l);
    for (Camera* c : cameras_) DrawCamera(*c);
    stats_.cameras = static_cast<int>(cameras_.size());
    DrawScreenText();
  }
  // The last camera left its own viewport set; the layers are laid out over the whole surface.
  SDL_RenderSetViewport(renderer_, nullptr);
  screenLayers_->Draw(surfaceWidth_, surfaceHeight_);
  stats_.drawCalls = painter_->drawCalls() + screenLayers_->drawCalls();
  stats_.shadows = lights_->shadowsDrawn();
  stats_.lights = static_cast<int>(activeLights_.size());
  stats_.screenPasses = fill_.screens();
  DrawOverlay(last);
  // The overlay also draws with fonts_, so the caches are told of the frame's end after it.
  fonts_->EndFrame();
  textures_->EndFrame();
  stats_.drawSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Without a main camera the overlay gets a null mapping and an empty viewport.
void RenderSystem::DrawOverlay(const RenderStats& shown) {
  Camera* main = Camera::main();
  SDL_Rect viewport{};
  ViewMapping mapping = main ? MappingFor(*main, viewport) : ViewMapping{};
  overlay_->Draw(main ? &mapping : nullptr, viewport, shown);
}

// Returns the world-to-pixel mapping at full size and writes the camera's pixel rectangle to
// viewport. The mapping's own viewport starts at 0, 0, because SDL adds the offset of the viewport
// that is set.
ViewMapping RenderSystem::MappingFor(const Camera& camera, SDL_Rect& viewport) const {
  Rect pr = camera.pixelRect(surfaceWidth_, surfaceHeight_);
  viewport = {static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
              static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
  ViewMapping mapping;
  mapping.center = camera.transform().position() + Vector3(camera.viewOffset);
  float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
  // The orthographic size is half the visible height: a viewport 720 pixels high with size 5 shows
  // 10 units at 72 pixels each. A size of zero or less counts as 1 here to keep the division
  // valid.
  mapping.pixelsPerUnit = static_cast<float>(std::max(viewport.h, 1)) / (2 * size);
  mapping.viewport = {0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
  return mapping;
}

// Fills casters_ with world-space outlines and their bounds. The vector never shrinks, so the
// point buffers of earlier frames are reused; entries from casterCount_ on are stale and must not
// be read.
void RenderSystem::CollectShadowCasters() {
  casterCount_ = 0;
  for (Renderer* any : renderers_) {
    if (any->kind() != RendererKind::Mesh) continue;
    auto* r = static_cast<MeshRenderer*>(any);
    if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
    MeshFilter* filter = r->gameObject()->GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
    // With at least three vertices, points.front() below is sure to exist.
    if (!mesh || mesh->vertices().size() < 3 || !mesh->HasValidTriangles()) continue;
    if (casterCount_ == casters_.size()) casters_.emplace_back();
    ShadowCaster& caster = casters_[casterCount_++];
    caster.points.clear();
    Transform& t = r->transform();
    for (const Vector3& v : mesh->vertices()) caster.points.push_back(t.TransformPoint(v));
    caster.triangles = mesh->triangles();
    // Starting the bounds at a real point rather than at zero keeps them tight for casters far
    // from the origin.
    caster.min = caster.max = caster.points.front();
    for (Vector2 p : caster.points) {
      caster.min = {std::min(caster.min.x, p.x), std::min(caster.min.y, p.y)};
      caster.max = {std::max(caster.max.x, p.x), std::max(caster.max.y, p.y)};
    }
  }
}

// The order of steps matters throughout: later steps reuse the keys, the light map and the plan
// made by earlier ones, and the fill readings between them split the cost.
void RenderSystem::DrawCamera(Camera& camera) {
  SDL_Rect viewport{};
  ViewMapping mapping = MappingFor(camera, viewport);
  if (viewport.w <= 0 || viewport.h <= 0 || camera.orthographicSize <= 0) return;
  const QualityLevel& quality = QualitySettings::current();
  PostProcessLayer* layer = camera.gameObject()->GetComponent<PostProcessLayer>();
  bool post = layer && layer->enabled() && quality.postProcessing;
  int divisor = std::max(quality.sceneDivisor, 1);
  bool lit = RenderSettings::lightingEnabled() && !activeLights_.empty();
  SDL_Color background = ToSdlColor(camera.backgroundColor);
  // The frame may be going into an offscreen target, so the current one is remembered and put back
  // before the final copy.
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);

  keys_.clear();
  for (Renderer* r : renderers_) {
    if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly || IsScreenText(*r) ||
        ScreenLayers::Claimed(*r))
      continue;
    keys_.push_back(MakeDrawKey(*r));
  }
  SortDrawKeys(keys_);
  stats_.renderers += static_cast<int>(keys_.size());

  // A world drawn at full size goes straight onto the screen; only its bloom needs a picture of
  // it, and that is drawn a second time, small. A world drawn smaller, or finished without a
  // bloom, is drawn into a picture of its own that is copied to the screen once.
  bool direct = divisor == 1 && post && layer->bloomIntensity > 0;
  SDL_Texture* scene = nullptr;
  if (!direct && (post || divisor > 1))
    scene =
        post_->SceneTarget(std::max(viewport.w / divisor, 1), std::max(viewport.h / divisor, 1));
  // Without a scene picture, also when none could be had, the world keeps the camera's viewport
  // and full-size mapping and goes straight to the screen.
  SDL_Rect drawViewport = viewport;
  ViewMapping world = mapping;
  if (scene) {
    SDL_QueryTexture(scene, nullptr, nullptr, &drawViewport.w, &drawViewport.h);
    drawViewport.x = drawViewport.y = 0;
    // For a viewport 1280 wide and a divisor of 2 the picture is 640 wide, giving a scale of 0.5.
    // The width is asked of the texture itself, so the scale matches what is really drawn into.
    world.scale = static_cast<float>(drawViewport.w) / static_cast<float>(viewport.w);
  }
  double start = fill_.screens();

  // The light map first: it needs nothing of the world. The vignette goes into it, as it
  // darkens the picture anyway.
  float vignette = post && (scene || direct) ? std::clamp(layer->vignette, 0.f, 1.f) : 0;
  bool lightMap = false;
  if (lit) {
    // Only the casters gathered this frame take part (the rest are kept for their buffers).
    std::span<const ShadowCaster> casters(casters_.data(), casterCount_);
    // The deferred path passes 0 in place of maxForwardLights.
    int limit = camera.renderingPath == RenderingPath::DeferredShading ? 0 : maxForwardLights;
    lightMap = lights_->Build(world, activeLights_, casters, quality, limit, drawViewport, divisor,
                              vignette);
  }
  // When the light map was built it already carries the vignette, so the closing steps must not
  // darken again. The glow is added after the multiply and would escape it, hence its own vignette
  // amount.
  bool vignetteDone = lightMap && vignette > 0;
  float glowVignette = vignetteDone ? vignette : 0;
  bool glow = lit && camera.allowHDR;
  // The glow of the lights is soft: with a bloom it is drawn into the bloom's small picture,
  // together with the bloom it would have had.
  auto glowIntoBloom = [&](SDL_Texture* bloom) {
    int bw = 0, bh = 0;
    SDL_QueryTexture(bloom, nullptr, nullptr, &bw, &bh);
    ViewMapping small = mapping;
    small.scale = static_cast<float>(bw) / static_cast<float>(viewport.w);
    float amount = PostProcessPainter::BloomAmount(*layer);
    lights_->DrawGlow(small, activeLights_, {0, 0, bw, bh}, glowVignette, 1 + 2 * amount);
  };
  double lightSpent = fill_.screens() - start;

  double worldStart = fill_.screens();
  // Building the light map may have changed the target, so target and viewport are both set again
  // before the world is drawn.
  SDL_SetRenderTarget(renderer_, scene ? scene : screen);
  SDL_RenderSetViewport(renderer_, &drawViewport);
  painter_->SetMapping(world);
  painter_->DrawScene(keys_, background);
  double worldEnd = fill_.screens();
  stats_.worldPasses += worldEnd - worldStart;
  if (lightMap) lights_->Multiply();
  double lightEnd = fill_.screens();

  bool bloomed = false;
  if (direct) {
    if (SDL_Texture* bloom = post_->BloomTarget(viewport)) {
      int bw = 0;
      SDL_QueryTexture(bloom, nullptr, nullptr, &bw, nullptr);
      ViewMapping small = mapping;
      small.scale = static_cast<float>(bw) / static_cast<float>(viewport.w);
      // The plan holds pixel positions for sprites alone. Meshes, particles and text are placed
      // anew through the mapping, so it must shrink along with the scale given to RedrawScene.
      painter_->SetMapping(small);
      // Reuses the plan DrawScene made from these same keys_, which therefore must not change in
      // between.
      painter_->RedrawScene(keys_, background, small.scale);
      if (lightMap) lights_->Multiply();
      post_->FinishBloom(*layer);
      if (glow) glowIntoBloom(bloom);
      bloomed = true;
    }
  }
  if (scene && post && !bloomed) {
    if (SDL_Texture* bloom = post_->BeginBloom(*layer, viewport)) {
      if (glow) glowIntoBloom(bloom);
      bloomed = true;
    }
  }
  double glowSpent = 0;
  // Reached when there is no bloom picture to carry the glow; it is then added at the size of the
  // world.
  if (glow && !bloomed) {
    double glowStart = fill_.screens();
    SDL_SetRenderTarget(renderer_, scene ? scene : screen);
    SDL_RenderSetViewport(renderer_, &drawViewport);
    lights_->DrawGlow(world, activeLights_, drawViewport, glowVignette);
    glowSpent = fill_.screens() - glowStart;
  }
  // Light cost has three parts: building the map, multiplying it in, and glow drawn on its own.
  // Glow that went into a bloom is left to the finishing figure.
  stats_.lightPasses += lightSpent + (lightEnd - worldEnd) + glowSpent;

  // Everything is back on the original target from here, at the camera's full viewport rather than
  // the scene picture's.
  SDL_SetRenderTarget(renderer_, screen);
  SDL_RenderSetViewport(renderer_, &viewport);
  if (scene) {
    post_->Composite(post ? layer : nullptr, viewport, vignetteDone, quality.sharpUpscale);
  } else if (direct) {
    post_->AddBloom();
    if (!vignetteDone && vignette > 0) post_->DrawVignette(vignette, viewport);
  }
  // The small drawing of the world for the bloom counts as finishing, like the shrinking, and
  // so does the glow that goes into the bloom.
  stats_.postPasses += fill_.screens() - lightEnd - glowSpent;
}

// Runs once after the cameras, over the whole surface, with its own keys sorted by the same rule
// as the world's.
void RenderSystem::DrawScreenText() {
  screenKeys_.clear();
  for (Renderer* r : renderers_)
    if (IsScreenText(*r)) screenKeys_.push_back(MakeDrawKey(*r));
  if (screenKeys_.empty()) return;
  SortDrawKeys(screenKeys_);
  SDL_RenderSetViewport(renderer_, nullptr);
  // Positions and font sizes are given for a canvas kReferenceHeight high; a surface twice that
  // height doubles both.
  painter_->SetCanvasScale(static_cast<float>(surfaceHeight_) / Text::kReferenceHeight);
  for (const DrawKey& key : screenKeys_) painter_->DrawText(*static_cast<Text*>(key.renderer));
  painter_->Flush();
}

}  // namespace ember
