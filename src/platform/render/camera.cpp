/*
 * Keeps the list of switched-on cameras and converts points between screen pixels, viewport
 * fractions and world units. Enabling a camera adds it to the registry and disabling removes it,
 * so the static lookups read that list instead of searching scenes. Screen conversions go through
 * viewport fractions, and both directions share pixelRect, orthographicSize and aspect, so they
 * undo each other while the viewport has an area.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/render/render_registry.h"
#include "platform/render/screen.h"

namespace ember {

void Camera::OnEnable() {
  if (RenderRegistry* registry = RenderRegistry::Current()) registry->cameras.Add(this);
}

void Camera::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Existing()) registry->cameras.Remove(this);
}

Camera* Camera::main() {
  RenderRegistry* registry = RenderRegistry::Existing();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras.members())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderRegistry* registry = RenderRegistry::Existing();
  return registry ? registry->cameras.members() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
  RenderRegistry* registry = RenderRegistry::Existing();
  return registry ? static_cast<int>(registry->cameras.members().size()) : 0;
}

Rect Camera::pixelRect() const {
  return pixelRect(Screen::width(), Screen::height());
}

Rect Camera::pixelRect(int screenWidth, int screenHeight) const {
  // The viewport's y runs up from the bottom of the screen; pixels run down from the top.
  float w = static_cast<float>(screenWidth);
  float h = static_cast<float>(screenHeight);
  // The edges are clamped, not the origin and size, so a viewport hanging off the screen is cut: x
  // = -0.25 with width 1 covers 0 to 0.75.
  float x0 = std::clamp(rect.x, 0.f, 1.f), x1 = std::clamp(rect.xMax(), 0.f, 1.f);
  float y0 = std::clamp(rect.y, 0.f, 1.f), y1 = std::clamp(rect.yMax(), 0.f, 1.f);
  // The upper edge y1 becomes the smaller pixel y. On 800 x 600, a viewport from y 0.5 to 1 gives
  // {0, 0, 800, 300}, the top half.
  return {x0 * w, (1 - y1) * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1;
}

float Camera::unitsPerPixel() const {
  Rect r = pixelRect();
  // With orthographicSize 4.5 and a viewport 900 pixels high, this is 9 / 900 = 0.01 units.
  return r.height > 0 ? 2 * orthographicSize / r.height : 0;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Rect r = pixelRect();
  Vector3 viewport{r.width > 0 ? (screen.x - r.x) / r.width : 0,
                   r.height > 0 ? 1 - (screen.y - r.y) / r.height : 0, screen.z};
  return ViewportToWorldPoint(viewport);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + (1 - v.y) * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector3 c = transform().position();
  float halfH = orthographicSize;
  float halfW = orthographicSize * aspect();
  // Fraction 0.5 is the camera's own position; with orthographicSize 4.5, a viewport y of 1 lies
  // 4.5 units above it.
  return {c.x + (viewport.x - 0.5f) * 2 * halfW, c.y + (viewport.y - 0.5f) * 2 * halfH,
          c.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = transform().position();
  float halfH = orthographicSize;
  float halfW = orthographicSize * aspect();
  // A view without width or height reports the middle of that axis instead of dividing by zero.
  return {halfW > 0 ? (world.x - c.x) / (2 * halfW) + 0.5f : 0.5f,
          halfH > 0 ? (world.y - c.y) / (2 * halfH) + 0.5f : 0.5f, world.z - c.z};
}

}  // namespace ember
