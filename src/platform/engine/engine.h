#pragma once
// The engine: owns every object, runs the frame loop (the Game Loop pattern with a fixed step)
// and holds the systems (physics, drawing, audio) and its state: the clocks, input, screen,
// settings, debug lines and random generator that the static accessors read (engine_state.h).
//
// One frame:
//   1. clocks advance from the clock source; input is polled
//   2. fixed steps, as many as the scaled time owes (0.02 s each): Start of new behaviours,
//      FixedUpdate of all, then each system's FixedStep (physics step and its messages)
//   3. Start of new behaviours, Update of all
//   4. Start of new behaviours, LateUpdate of all, then each system's LateFrame
//   5. Draw
//   6. deferred destroys
// Within a pass behaviours run in creation order; objects created during a pass join the next.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/frame_probe.h"
#include "platform/engine/input_state.h"
#include "platform/objects/game_object.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"

namespace ember {

struct EngineState;

struct SceneInfo {
  SceneId id;
  std::string name;
};

class Engine {
 public:
  // A headless engine on a simulated clock unless a clock is given. One engine exists at a time;
  // while it does, the static accessors (Time, Input, Screen, ...) read its own, fresh state.
  explicit Engine(std::unique_ptr<ClockSource> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // Runs one frame (see the top of this file) with the clock's present reading.
  void Frame();
  // Simulated clock only: advances it by `dt` and runs a frame, `count` times.
  void RunFrames(int count, double dt = 0.02);
  // Simulated clock only: runs frames of `dt` until `seconds` of real time have passed.
  void RunFor(double seconds, double dt = 0.02);

  ClockSource& clock() { return *clock_; }
  SimulatedClock* simulatedClock() { return simulated_; }
  void SetInputSource(InputSource* source) { input_ = source; }
  InputSource* inputSource() const { return input_; }
  // Told of every phase of the frame loop while set (profiling); null turns it off.
  void SetFrameProbe(FrameProbe* probe) { probe_ = probe; }

  // Scenes. Objects are created in the active scene; unloading destroys a scene's objects.
  SceneId CreateScene(std::string name);
  SceneId activeScene() const { return activeScene_; }
  void SetActiveScene(SceneId id) { activeScene_ = id; }
  const SceneInfo* FindScene(std::string_view name) const;
  const std::vector<SceneInfo>& scenes() const { return scenes_; }
  void UnloadScene(SceneId id);

  // Systems (one per type).
  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    systemIndex_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetOrAddSystem() {
    if (T* s = GetSystem<T>()) return s;
    return AddSystem<T>();
  }

  // Every live object (not templates unless asked), in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  // The same into a caller's buffer (cleared first), for work done every frame.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (auto& go : objects_) {
      if (go->destroyPending_ || go->isTemplate()) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      go->GetComponents(out);
    }
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects(SceneId scene) const;

  // Runs the deferred destroys now (the frame does this at its end).
  void ProcessDestroys();

  // Marks a callback the engine is delivering while it walks objects, receivers or the destroy
  // queue (lifecycle calls, physics messages): nothing may be freed under those walks.
  class CallbackScope {
   public:
    explicit CallbackScope(const char* callback);
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

   private:
    const char* outer_;
  };
  // The innermost callback being delivered ("OnTriggerEnter2D"), or null outside callbacks.
  const char* runningCallback() const { return runningCallback_; }
  int frameCount() const;
  // Fixed steps run since the engine was made.
  long long fixedStepCount() const { return fixedSteps_; }

 private:
  friend class GameObject;
  friend GameObject* Instantiate(const GameObject&, Transform*);
  friend class CloneBuilder;
  friend class SceneBuilder;  // builds scene objects from data files (scene_loader.cpp)
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject*);
  friend class Component;
  friend struct EngineState;

  GameObject* NewObject(std::string name, SceneId scene);
  void ComponentAttached(Component* c);
  // Delivers Awake/OnEnable/OnDisable as the component's active-and-enabled state now asks.
  void RefreshComponent(Component* c);
  void RefreshHierarchy(GameObject* go);
  void QueueDestroy(Object* o);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void RunStarts();
  void RunPass(void (Behaviour::*method)(), const char* pass);
  void RunFixedStep();
  void Compact();

  // First, so that it outlives everything else the engine holds.
  std::unique_ptr<EngineState> state_;
  std::unique_ptr<ClockSource> clock_;
  SimulatedClock* simulated_ = nullptr;
  InputSource* input_ = nullptr;
  FrameProbe* probe_ = nullptr;
  // "<system type>.FixedStep", ".LateFrame", ".Draw" per system, made when a probe first asks.
  std::vector<std::string> systemScopes_;
  const char* SystemScope(std::size_t system, int phase);
  double startReal_ = 0;
  double lastFrameReal_ = 0;
  long long fixedSteps_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
  std::vector<Behaviour*> unstarted_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  std::vector<SceneInfo> scenes_;
  SceneId activeScene_ = 1;
  SceneId nextScene_ = 2;
  bool compactPending_ = false;
  bool suspendLifecycle_ = false;  // while Instantiate builds a clone
  const char* runningCallback_ = nullptr;

  friend double RealNow();
};

}  // namespace ember
