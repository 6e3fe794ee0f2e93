#include "platform/render/screen_layer.h"

#include "platform/data/component_registry.h"
#include "platform/render/renderer.h"

namespace ember {
namespace {

// Filled by the lists of the modules above the renderer (the UI's canvases).
std::vector<ScreenLayerFactory>& Factories() {
  static std::vector<ScreenLayerFactory> factories;
  return factories;
}
std::vector<RendererClaim>& Claims() {
  static std::vector<RendererClaim> claims;
  return claims;
}

}  // namespace

ScreenLayers::ScreenLayers(const ScreenLayerContext& context) {
  EnsureModulesRegistered();
  for (const ScreenLayerFactory& make : Factories())
    if (std::unique_ptr<ScreenLayer> layer = make(context)) layers_.push_back(std::move(layer));
}

ScreenLayers::~ScreenLayers() = default;

void ScreenLayers::RegisterFactory(ScreenLayerFactory factory) {
  Factories().push_back(std::move(factory));
}

void ScreenLayers::RegisterClaim(RendererClaim claim) {
  Claims().push_back(claim);
}

// Asked for every renderer of every frame: the claims are in place since the render system made
// its layers (the constructor above filled them).
bool ScreenLayers::Claimed(const Renderer& renderer) {
  for (RendererClaim claim : Claims())
    if (claim(renderer)) return true;
  return false;
}

void ScreenLayers::Draw(int surfaceWidth, int surfaceHeight) {
  for (auto& layer : layers_) layer->Draw(surfaceWidth, surfaceHeight);
}

int ScreenLayers::drawCalls() const {
  int calls = 0;
  for (const auto& layer : layers_) calls += layer->drawCalls();
  return calls;
}

}  // namespace ember
