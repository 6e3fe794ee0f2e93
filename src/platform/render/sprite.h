#pragma once
// Sprite: a region of a picture (an SVG or PNG file in assets/) with a pivot, a scale in pixels
// per world unit and an optional physics outline. Sprites are assets: renderers point at them
// through Ref<Sprite>, and whoever loads a sprite owns it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/object.h"
#include "platform/render/bounds.h"
#include "platform/render/rect.h"

namespace ember {

class Sprite final : public Object {
 public:
  Sprite() = default;
  // `texture` is the picture's path inside assets/ ("sprites/flame.svg"); `rect` is the region
  // of it in pixels (x to the right, y down from the picture's top left); `pivot` is a fraction
  // of the region measured from its bottom left.
  Sprite(std::string name, std::string texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100)
      : name_(std::move(name)),
        texture_(std::move(texture)),
        rect_(rect),
        pivot_(pivot),
        pixelsPerUnit_(pixelsPerUnit) {}
  static std::unique_ptr<Sprite> Create(std::string name, std::string texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100) {
    return std::make_unique<Sprite>(std::move(name), std::move(texture), rect, pivot,
                                    pixelsPerUnit);
  }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Empty when the sprite has lost its picture (the game replaces such sprites).
  const std::string& texture() const { return texture_; }
  bool hasTexture() const { return !texture_.empty(); }
  void SetTexture(std::string texture) { texture_ = std::move(texture); }
  const Rect& rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }

  // Size in world units at scale 1.
  Vector2 worldSize() const { return rect_.size() / pixelsPerUnit_; }
  // Where the region's bottom-left corner lies relative to the pivot, in world units.
  Vector2 localOrigin() const {
    Vector2 size = worldSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y};
  }
  // What the sprite covers in its own space (world units, pivot at the origin).
  Bounds bounds() const {
    Vector2 lo = localOrigin();
    Vector2 hi = lo + worldSize();
    return Bounds::FromMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
  }

  // The physics outline: closed polygons in the sprite's own space (world units, pivot at the
  // origin, y up). Extruded shadows and generated colliders use shape 0.
  int GetPhysicsShapeCount() const { return static_cast<int>(physicsShape_.size()); }
  int GetPhysicsShapePointCount(int shape) const {
    return InRange(shape) ? static_cast<int>(physicsShape_[Index(shape)].size()) : 0;
  }
  // Fills `points` with the shape's points and returns how many; 0 for a shape that is missing.
  int GetPhysicsShape(int shape, std::vector<Vector2>& points) const {
    points.clear();
    if (!InRange(shape)) return 0;
    points = physicsShape_[Index(shape)];
    return static_cast<int>(points.size());
  }
  const std::vector<std::vector<Vector2>>& physicsShapes() const { return physicsShape_; }
  void OverridePhysicsShape(std::vector<std::vector<Vector2>> shapes) {
    physicsShape_ = std::move(shapes);
  }

  // The sprite's text form in log lines: "flame (Sprite)".
  std::string ToString() const { return name_ + " (Sprite)"; }

  template <class V>
  void Fields(V& v) {
    v("name", name_);
    v("texture", texture_);
    v("rect", rect_);
    v("pivot", pivot_);
    v("pixelsPerUnit", pixelsPerUnit_);
    v("physicsShape", physicsShape_);
  }

 private:
  bool InRange(int shape) const { return shape >= 0 && shape < GetPhysicsShapeCount(); }
  static std::size_t Index(int shape) { return static_cast<std::size_t>(shape); }

  std::string name_;
  std::string texture_;
  Rect rect_{};
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
  std::vector<std::vector<Vector2>> physicsShape_;
};

}  // namespace ember
