#pragma once
// Behaviour: a component with per-frame work (the Update Method pattern). The engine calls
// Start once before the first FixedUpdate/Update, then the passes every frame, in creation order.
#include "platform/objects/component.h"

namespace ember {

class Collider2D;
struct Collision2D;

class Behaviour : public Component {
 public:
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  // Physics messages, after the step: bodies, colliders and clones may be made here.
  /// DestroyImmediate is not allowed inside these: it logs and does nothing (use Destroy).
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerStay2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  bool started() const { return started_; }

 private:
  friend class Engine;
  bool started_ = false;
  bool registered_ = false;
};

}  // namespace ember
