/*
 * Converts between local and world space by walking up the parent chain, and keeps parent and
 * child links in step with each other. World poses are not stored: the getters compute them
 * through the parents on each call, while the world setters turn their value into a local one and
 * stamp a new version. Rotation is a single angle about z.
 */
#include "platform/objects/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/objects/game_object.h"

namespace ember {
namespace {
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A zero scale gives 0 instead of infinity, so an axis flattened to nothing maps back to 0.
float SafeInverse(float s) {
  return s != 0 ? 1.0f / s : 0.0f;
}
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Rotate(Vector3::Scale(local, localScale_), localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Undoes TransformPoint in reverse order: offset, rotation, then scale. With position (10, 0),
  // rotation 90 and scale 2, local (1, 0) becomes (10, 2); going back gives (0, 2), (2, 0) and (1,
  // 0).
  p = Rotate(p - localPosition_, -localRotation_);
  return {p.x * SafeInverse(localScale_.x), p.y * SafeInverse(localScale_.y),
          p.z * SafeInverse(localScale_.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const {
  return Rotate(local, rotation());
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
  localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
  Changed();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read while the old parent is still linked, since these getters go
  // through it.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  Changed();
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                   worldScale.z * SafeInverse(ps.z)};
    Changed();
  }
  GameObject* go = gameObject();
  if (!go) return;
  // A child belongs to its root's scene: it is unloaded with it.
  if (parent) {
    SceneId scene = parent->gameObject()->scene_;
    if (scene != go->scene_ && scene != kTemplateScene && go->scene_ != kTemplateScene) {
      // Moves the whole subtree to the new scene with an explicit stack; nothing moves when either
      // side is in kTemplateScene.
      std::vector<GameObject*> stack{go};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = scene;
        for (Transform* c : g->transform().children_) stack.push_back(c->gameObject());
      }
    }
  }
  go->RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // The index counts positions after removal, and the clamp uses the shortened list: in A, B, C,
  // moving A to 1 gives B, A, C.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first child with a matching name is taken and there is no backtracking: if it lacks the
    // next part, a later sibling of the same name is not tried. An empty path yields this
    // transform itself.
    for (Transform* c : at->children_) {
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

}  // namespace ember
