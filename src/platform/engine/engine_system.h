#pragma once
// A service the frame loop drives besides the behaviours: physics, drawing, audio.
// Systems are found by type through the engine (the Service Locator pattern).

namespace ember {

class Component;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After every FixedUpdate of a fixed step: physics steps and delivers its messages here.
  virtual void FixedStep(float dt) {}
  // After LateUpdate of every frame.
  virtual void LateFrame() {}
  // The draw phase of the frame.
  virtual void Draw() {}
  // A component is about to be destroyed (after its OnDestroy); drop anything that points at it.
  virtual void OnComponentDestroyed(Component* c) {}
};

}  // namespace ember
