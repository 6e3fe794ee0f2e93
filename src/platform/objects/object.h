#pragma once
// The root of everything the engine tracks: game objects, components and loaded assets.
// Each has an instance id unique in the run and a liveness token that weak refs watch.
#include <memory>
#include <string>

namespace ember {

class Object;

// Shared by an object and every Ref to it; `target` turns null when the object is destroyed.
struct ObjectLiveness {
  Object* target;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  // False from the moment the engine has really destroyed the object (end of frame).
  bool IsAlive() const { return liveness_->target != nullptr; }
  const std::shared_ptr<ObjectLiveness>& liveness() const { return liveness_; }

 protected:
  // Called by the engine when the object is destroyed for good: every Ref to it reads false.
  void MarkDead() { liveness_->target = nullptr; }
  friend class Engine;

 private:
  int instanceId_;
  std::shared_ptr<ObjectLiveness> liveness_;
};

}  // namespace ember
