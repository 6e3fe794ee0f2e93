#pragma once
// Transform: where an object is. Local position/rotation (degrees about z)/scale relative to the
// parent, ordered children, and world conversions. Every GameObject has exactly one.
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace ember {

class Transform final : public Component {
  EMBER_COMPONENT(Transform)

  template <class V>
  void Fields(V& v) {
    v("localPosition", localPosition_);
    v("localRotation", localRotation_);
    v("localScale", localScale_);
  }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  float rotation() const;  // world angle in degrees
  void SetRotation(float degrees);
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const;  // rotation only
  Vector3 right() const { return TransformDirection({1, 0, 0}); }
  Vector3 up() const { return TransformDirection({0, 1, 0}); }
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Transform* parent() const { return parent_; }
  // Keeps the world position by default, like the engine we mimic.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<std::size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Transform* root();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  // "a/b/c": a child named a, its child b, ... Empty parts are skipped. Returns null if missing.
  Transform* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();

  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace ember
