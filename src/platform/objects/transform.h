#pragma once
// Transform: where an object is. Local position/rotation (degrees about z)/scale relative to the
// parent, ordered children, and world conversions. Every GameObject has exactly one.
#include <cstdint>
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
    Changed();  // a visitor may have written them
  }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
  }

  // Changes whenever this transform's position, rotation, scale or parent is set (to the same
  // value too). Values come from one counter shared by all transforms, so a later change
  // anywhere has a larger version.
  std::uint64_t version() const { return version_; }
  // The largest version of this transform and its parents: unchanged means the world pose and
  // scale are exactly as they were, which lets watchers (the physics sync) skip their work.
  std::uint64_t hierarchyVersion() const {
    std::uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = p->version_ > v ? p->version_ : v;
    return v;
  }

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
  void Changed() { version_ = ++lastVersion_; }

  inline static std::uint64_t lastVersion_ = 0;  // the engine runs on one thread
  // The version next to the parent: hierarchyVersion() reads one cache line per level.
  std::uint64_t version_ = ++lastVersion_;
  Transform* parent_ = nullptr;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
};

}  // namespace ember
