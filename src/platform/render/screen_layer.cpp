#include "platform/render/screen_layer.h"

#include "platform/render/renderer.h"

namespace ember {
namespace {

// Function-local so that registrations from other modules' static initialisers find them made.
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
