#pragma once
// Camera: an orthographic view centred on its object. `orthographicSize` is half the visible
// height in world units; `rect` is the viewport as fractions of the screen. Screen points are
// pixels with the origin at the top left of the screen and y down, like Input::mousePosition;
// z of a screen point is the distance in front of the camera and is kept as is.
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/component.h"
#include "platform/render/rect.h"

namespace ember {

enum class RenderingPath { Forward, DeferredShading };
}  // namespace ember
EMBER_ENUM_NAMES(ember::RenderingPath, "Forward", "DeferredShading");
namespace ember {

class Camera final : public Component {
  EMBER_COMPONENT(Camera)

  float orthographicSize = 4.5f;
  Rect rect{0, 0, 1, 1};
  Color backgroundColor{0.05f, 0.07f, 0.12f, 1};
  // Cameras draw in rising depth; the highest depth is drawn last (on top).
  float depth = 0;
  bool allowHDR = true;
  RenderingPath renderingPath = RenderingPath::Forward;
  // Shifts the drawn picture by this much (world units) without moving the camera: a shake.
  // Not saved, and the screen/world conversions ignore it, so nothing that reads the camera's
  // position (input, the fire grid, the generator) ever shakes.
  Vector2 viewOffset{};

  // The first active, enabled camera tagged "MainCamera"; null when there is none.
  // Kept in a list of the cameras that are switched on, so these are cheap every frame.
  void OnEnable() override;
  void OnDisable() override;
  static Camera* main();
  // Every active, enabled camera in the loaded scenes, in creation order.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  // The viewport in pixels of the present screen (top-left origin).
  Rect pixelRect() const;
  // The same on a drawing surface of the given size.
  Rect pixelRect(int screenWidth, int screenHeight) const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World units per screen pixel.
  float unitsPerPixel() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Viewport points: (0, 0) is the bottom left of the viewport, (1, 1) the top right.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("orthographicSize", orthographicSize);
    v("rect", rect);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("allowHDR", allowHDR);
    v("renderingPath", renderingPath);
  }
};

}  // namespace ember
