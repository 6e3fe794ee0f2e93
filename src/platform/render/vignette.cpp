/*
 * Builds the ring of triangles that darkens a picture's corners and works out the same darkening
 * for a single point, both from the same two radii, so that changing one keeps them in step.
 */
#include "platform/render/vignette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ember {
namespace {
constexpr int kSegments = 48;
constexpr float kInner = 0.75f, kOuter = 1.5f;
}  // namespace

void VignetteRing(float width, float height, float strength, std::vector<SDL_Vertex>& vertices,
                  std::vector<int>& indices) {
  float cx = width * 0.5f, cy = height * 0.5f;
  SDL_Color clear{0, 0, 0, 0};
  SDL_Color dark{0, 0, 0, static_cast<Uint8>(std::clamp(strength, 0.f, 1.f) * 255)};
  vertices.clear();
  indices.clear();
  for (int s = 0; s < kSegments; ++s) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
    float c = std::cos(a), n = std::sin(a);
    vertices.push_back({{cx + c * cx * kInner, cy + n * cy * kInner}, clear, {0, 0}});
    vertices.push_back({{cx + c * cx * kOuter, cy + n * cy * kOuter}, dark, {0, 0}});
  }
  for (int s = 0; s < kSegments; ++s) {
    // The last segment closes the ring on the first pair of vertices: s = 47 gives i = 94 and j =
    // 0.
    int i = 2 * s, j = 2 * ((s + 1) % kSegments);
    indices.insert(indices.end(), {i, i + 1, j + 1, i, j + 1, j});
  }
}

float VignetteDarkening(float x, float y, float width, float height, float strength) {
  float cx = width * 0.5f, cy = height * 0.5f;
  // An empty picture has no half size to divide by.
  if (cx <= 0 || cy <= 0) return 0;
  float dx = (x - cx) / cx, dy = (y - cy) / cy;
  // A corner lies at sqrt(2) = 1.414, so t = 0.664 / 0.75, about 0.89 of the full strength.
  float t = (std::sqrt(dx * dx + dy * dy) - kInner) / (kOuter - kInner);
  return std::clamp(t, 0.f, 1.f) * std::clamp(strength, 0.f, 1.f);
}

}  // namespace ember
