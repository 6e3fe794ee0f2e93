/*
 * Runs the frame loop and the life of objects, from attaching a component to freeing it. Frame
 * advances the clocks and input, runs the fixed steps owed, then the update passes and the
 * systems, and frees queued objects last. Attaching or refreshing a component delivers its
 * lifecycle calls, with flags on the component recording what it has been told. Destruction goes
 * through one queue, which ProcessDestroys empties. Passes walk the behaviour list by index, so
 * destroyed entries become null and are squeezed out by Compact only at the end of a frame.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/engine_state.h"
#include "platform/objects/type_names.h"

namespace ember {
namespace {
// Set for the lifetime of the one Engine; the static accessors reach their state through it.
Engine* g_current = nullptr;

// Aborts rather than asserts, so the message also appears in builds where assert is compiled out.
[[noreturn]] void NoEngine() {
  std::fputs("ember: engine state (Time, Input, Screen, Random, ...) used while no Engine exists\n",
             stderr);
  std::abort();
}
}  // namespace

Engine::Engine(std::unique_ptr<ClockSource> clock) : state_(std::make_unique<EngineState>()) {
  assert(!g_current && "only one Engine at a time");
  g_current = this;
  if (!clock) {
    auto sim = std::make_unique<SimulatedClock>();
    // The plain pointer is taken before ownership moves to clock_. It stays null when the caller
    // supplies a clock, which is what the asserts in RunFrames and RunFor test.
    simulated_ = sim.get();
    clock = std::move(sim);
  }
  clock_ = std::move(clock);
  // One reading serves both, so real time starts at zero and the first frame's delta counts from
  // construction.
  startReal_ = lastFrameReal_ = clock_->Now();
  // The id 1 given to "Main" must match the initial activeScene_, and nextScene_ starts at 2 to
  // stay clear of it.
  scenes_.push_back({kDontDestroyOnLoadScene, "DontDestroyOnLoad"});
  scenes_.push_back({1, "Main"});
}

Engine::~Engine() {
  // Tear down like an application quitting: every live object is told OnDisable and OnDestroy.
  for (auto& go : objects_)
    if (!go->transform().parent()) QueueDestroy(go.get());
  ProcessDestroys();
  objects_.clear();
  systems_.clear();
  systemIndex_.clear();
  // Cleared last, because the OnDisable and OnDestroy calls above still need a current engine.
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine exists");
  return *g_current;
}
bool Engine::Exists() {
  return g_current != nullptr;
}

int Engine::frameCount() const {
  return state_->time.frameCount;
}

EngineState& EngineState::Current() {
  if (!g_current) NoEngine();
  return *g_current->state_;
}

// Reads the clock at the moment of the call, not the reading Frame took, and gives 0 when no
// engine exists.
double RealNow() {
  return g_current ? g_current->clock_->Now() - g_current->startReal_ : 0.0;
}
// A float loses fine steps as the run grows: past 131072 s, about 36 hours, neighbouring values
// are 1/64 s apart. The double version keeps them.
float Time::realtimeSinceStartup() {
  return static_cast<float>(RealNow());
}
double Time::realtimeSinceStartupAsDouble() {
  return RealNow();
}

// ---- scenes ----

SceneId Engine::CreateScene(std::string name) {
  SceneId id = nextScene_++;
  scenes_.push_back({id, std::move(name)});
  return id;
}

const SceneInfo* Engine::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

// Queues only the scene's roots, since DestroyNow takes each root's whole subtree. The queue is
// emptied at once, which also carries out destroys queued earlier for other scenes. The
// DontDestroyOnLoad scene cannot be unloaded.
void Engine::UnloadScene(SceneId id) {
  if (id == kDontDestroyOnLoadScene) return;
  for (auto& go : objects_)
    if (go->scene() == id && !go->transform().parent()) QueueDestroy(go.get());
  ProcessDestroys();
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                               [id](const SceneInfo& s) { return s.id == id; }),
                scenes_.end());
}

// Objects waiting in the destroy queue are still in objects_, so they are filtered out here.
std::vector<GameObject*> Engine::RootObjects(SceneId scene) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go->scene() == scene && !go->transform().parent() && !go->destroyPending_)
      out.push_back(go.get());
  return out;
}

// ---- objects and lifecycle ----

GameObject* Engine::NewObject(std::string name, SceneId scene) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
  return objects_.back().get();
}

// A behaviour joins both lists even while inactive, and waits in unstarted_ until RunStarts finds
// it active and enabled. The registered_ flag keeps it from being listed twice. Components of
// templates are neither listed nor given lifecycle calls.
void Engine::ComponentAttached(Component* c) {
  GameObject* go = c->gameObject();
  if (go->isTemplate()) return;
  if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->registered_) {
    b->registered_ = true;
    behaviours_.push_back(b);
    unstarted_.push_back(b);
  }
  RefreshComponent(c);
}

// Compares what the component was last told with its present state and delivers the difference, so
// a repeated call with nothing changed does nothing. Each flag is set before its callback runs, so
// a refresh made from inside that callback does not deliver it again. Awake comes once, on the
// first refresh with the object active, even if the component itself is disabled.
void Engine::RefreshComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (!go || go->isTemplate() || c->destroyPending_ || suspendLifecycle_) return;
  if (!go->activeInHierarchy()) {
    if (c->enableDelivered_) {
      c->enableDelivered_ = false;
      CallbackScope scope("OnDisable");
      c->OnDisable();
    }
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    {
      CallbackScope scope("Awake");
      c->Awake();
    }
    if (!go->activeInHierarchy() || c->destroyPending_) return;  // Awake may switch it off
  }
  if (c->enabled_ && !c->enableDelivered_) {
    c->enableDelivered_ = true;
    CallbackScope scope("OnEnable");
    c->OnEnable();
  } else if (!c->enabled_ && c->enableDelivered_) {
    c->enableDelivered_ = false;
    CallbackScope scope("OnDisable");
    c->OnDisable();
  }
}

void Engine::RefreshHierarchy(GameObject* go) {
  if (!go->activeInHierarchy()) return;
  // Walks by index because a callback may add components and move the vector's storage.
  for (std::size_t i = 0; i < go->components_.size(); ++i)
    RefreshComponent(go->components_[i].get());
  // Works on a copy, so a callback that changes the parent of a child does not disturb the loop.
  std::vector<Transform*> children = go->transform().children();
  for (Transform* child : children) RefreshHierarchy(child->gameObject());
}

// The pending flag admits an object to the queue once, so destroying it twice is harmless. Nothing
// is freed here.
void Engine::QueueDestroy(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->destroyPending_ || dynamic_cast<Transform*>(c))
      return;  // a Transform goes with its object
  } else {
    return;
  }
  destroyQueue_.push_back(o);
}

void Destroy(Object* object) {
  if (!object || !object->IsAlive() || !Engine::Exists()) return;
  Engine::Current().QueueDestroy(object);
}

// Remembers the name it replaces, so scopes nest: if OnEnable attaches a component whose Awake
// runs, the name returns to "OnEnable" afterwards. Only the pointer is kept, so the text must
// outlive the scope.
Engine::CallbackScope::CallbackScope(const char* callback)
    : outer_(Engine::Current().runningCallback_) {
  Engine::Current().runningCallback_ = callback;
}
Engine::CallbackScope::~CallbackScope() {
  Engine::Current().runningCallback_ = outer_;
}

namespace {
std::string NameOf(const Object& o) {
  if (auto* go = dynamic_cast<const GameObject*>(&o)) return go->name;
  if (auto* c = dynamic_cast<const Component*>(&o))
    return std::string(c->TypeName()) + " on " + c->name();
  return "object";
}
}  // namespace

void DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive() || !Engine::Exists()) return;
  Engine& e = Engine::Current();
  // The caller of the callback still holds the objects it walks: freeing now would pull them
  // out from under it.
  if (const char* callback = e.runningCallback()) {
    Debug::LogError("DestroyImmediate(" + NameOf(*object) + ") refused during " + callback +
                    ": use Destroy, which removes it at the end of the frame");
    return;
  }
  // The whole queue is processed, so objects passed to Destroy earlier in the frame go now as
  // well. An object already pending is not queued again but is still destroyed by this call.
  e.QueueDestroy(object);
  e.ProcessDestroys();
}

// Finishes one component. When DestroyNow calls it, the flags are already cleared, so it skips the
// callbacks and only tells the systems, empties the list entries and marks it dead.
void Engine::DestroyComponentNow(Component* c) {
  if (c->enableDelivered_) {
    c->enableDelivered_ = false;
    CallbackScope scope("OnDisable");
    c->OnDisable();
  }
  if (c->awoken_) {
    CallbackScope scope("OnDestroy");
    c->OnDestroy();
  }
  for (auto& s : systems_) s->OnComponentDestroyed(c);
  if (auto* b = dynamic_cast<Behaviour*>(c); b && b->registered_) {
    // Entries are nulled, not erased, so the indexes of a pass in progress keep their meaning.
    std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(unstarted_.begin(), unstarted_.end(), b, static_cast<Behaviour*>(nullptr));
    compactPending_ = true;
  }
  c->MarkDead();
}

void Engine::DestroyNow(GameObject* root) {
  // The whole subtree, parents first: OnDisable of all, then OnDestroy of all.
  std::vector<GameObject*> subtree{root};
  // The vector grows while it is walked, hence the index. A root A with children B and C, and D
  // under B, gives A, B, C, D.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(c->gameObject());
  for (GameObject* go : subtree) {
    go->destroyPending_ = true;
    for (auto& c : go->components_) {
      c->destroyPending_ = true;
      if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        CallbackScope scope("OnDisable");
        c->OnDisable();
      }
    }
  }
  for (GameObject* go : subtree)
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      c->enableDelivered_ = false;  // a late OnDisable is not owed any more
      if (c->awoken_) {
        // Cleared so that DestroyComponentNow does not send OnDestroy a second time.
        c->awoken_ = false;
        CallbackScope scope("OnDestroy");
        c->OnDestroy();
      }
    }
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) DestroyComponentNow(c.get());
    go->MarkDead();
  }
  // Only the root is detached; its descendants go with it.
  root->transform().DetachFromParent();
}

void Engine::ProcessDestroys() {
  bool removedObjects = false;
  // Destroys queued by OnDestroy handlers are processed in the same call.
  while (!destroyQueue_.empty()) {
    // Swapping the queue out lets callbacks queue more destroys without touching the vector being
    // walked. The outer loop picks those up.
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    for (Object* o : queue) {
      // An object can die earlier in the batch as part of its parent's subtree. Its memory is
      // still valid here, because game objects are not freed until the queue is empty.
      if (!o->IsAlive()) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(go);
        removedObjects = true;
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* owner = c->gameObject();
        c->destroyPending_ = true;
        DestroyComponentNow(c);
        auto& comps = owner->components_;
        comps.erase(
            std::remove_if(comps.begin(), comps.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            comps.end());
      }
    }
  }
  if (removedObjects) {
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); }),
        objects_.end());
  }
}

void Engine::Compact() {
  if (!compactPending_) return;
  compactPending_ = false;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                    behaviours_.end());
  unstarted_.erase(std::remove(unstarted_.begin(), unstarted_.end(), nullptr), unstarted_.end());
}

// ---- the frame loop ----

namespace {
// A behaviour that throws loses the rest of its own call, never the frame: the error is logged
// and the pass goes on with the next behaviour.
void Call(Behaviour* b, void (Behaviour::*method)(), const char* pass) {
  try {
    (b->*method)();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(b->TypeName()) + "." + pass + " on " + b->name() + ": " + e.what());
  } catch (...) {
    Debug::LogError(std::string(b->TypeName()) + "." + pass + " on " + b->name() +
                    ": unknown exception");
  }
}
}  // namespace

// Calls Start on behaviours that are now active and enabled, and leaves the others waiting. The
// count is fixed first, so behaviours added by a Start wait for the next call. started_ is set
// before the call, so a Start that throws is not tried again.
void Engine::RunStarts() {
  if (unstarted_.empty()) return;
  std::size_t n = unstarted_.size();
  bool anyStarted = false;
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = unstarted_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled() || b->destroyPending_) continue;
    b->started_ = true;
    anyStarted = true;
    Call(b, &Behaviour::Start, "Start");
  }
  if (anyStarted)
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                    [](Behaviour* b) { return b && b->started_; }),
                     unstarted_.end());
}

void Engine::RunPass(void (Behaviour::*method)(), const char* pass) {
  std::size_t n = behaviours_.size();  // objects created during the pass join the next one
  RunStarts();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour enabled by an earlier one in this pass has not had its Start yet, so it is
    // skipped until a later pass has run RunStarts.
    if (!b || !b->started_ || b->destroyPending_ || !b->isActiveAndEnabled()) continue;
    Call(b, method, pass);
  }
}

namespace {
// Opens a probe scope for the lifetime of the guard; nothing without a probe.
class ProbeScope {
 public:
  // Keeps its own copy of the probe, so End goes to the one that got Begin even if the engine's
  // probe is changed in between.
  ProbeScope(FrameProbe* probe, const char* name) : probe_(probe) {
    if (probe_) probe_->Begin(name);
  }
  ~ProbeScope() {
    if (probe_) probe_->End();
  }
  ProbeScope(const ProbeScope&) = delete;
  ProbeScope& operator=(const ProbeScope&) = delete;

 private:
  FrameProbe* probe_;
};
}  // namespace

// Names are stored three per system, so system 2 in phase 1 is entry 7. They are built again when
// the number of systems changes.
const char* Engine::SystemScope(std::size_t system, int phase) {
  static constexpr const char* kPhases[] = {".FixedStep", ".LateFrame", ".Draw"};
  if (systemScopes_.size() != systems_.size() * 3) {
    systemScopes_.clear();
    systemScopes_.reserve(systems_.size() * 3);
    for (auto& s : systems_) {
      const EngineSystem& each = *s;  // typeid of a plain reference: nothing to evaluate
      for (const char* p : kPhases) systemScopes_.push_back(ReadableTypeName(typeid(each)) + p);
    }
  }
  return systemScopes_[system * 3 + static_cast<std::size_t>(phase)].c_str();
}

void Engine::RunFixedStep() {
  ProbeScope step(probe_, "FixedStep");
  TimeState& t = state_->time;
  t.inFixedStep = true;
  {
    ProbeScope pass(probe_, "FixedUpdate");
    RunPass(&Behaviour::FixedUpdate, "FixedUpdate");
  }
  float dt = static_cast<float>(t.fixedDeltaTime);
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    ProbeScope scope(probe_, probe_ ? SystemScope(i, 0) : nullptr);
    systems_[i]->FixedStep(dt);
  }
  t.inFixedStep = false;
}

void Engine::Frame() {
  ProbeScope frame(probe_, "Frame");
  TimeState& t = state_->time;
  double now = clock_->Now();
  // A clock that steps backwards counts as no time passed.
  double realDt = std::max(0.0, now - lastFrameReal_);
  lastFrameReal_ = now;
  ++t.frameCount;
  t.unscaledDeltaTime = realDt;
  t.unscaledTime += realDt;
  // The cap applies before the scale, and to scaled time only. With a cap of 0.1 and a scale of
  // 0.5, a 0.4 s stall gives a deltaTime of 0.05 while unscaledDeltaTime stays 0.4.
  t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  state_->input.Advance(input_);

  // Fixed steps owed by the scaled clock; counted in whole steps so no drift builds up.
  const double fixedDt = t.fixedDeltaTime;
  // With steps of 0.02 and time at 0.05, steps 1 and 2 run and step 3 waits until 0.06. The small
  // tolerance keeps rounding from delaying a step that is exactly due.
  while (static_cast<double>(fixedSteps_ + 1) * fixedDt <= t.time + 1e-9) {
    ++fixedSteps_;
    t.fixedTime = static_cast<double>(fixedSteps_) * fixedDt;
    RunFixedStep();
  }

  {
    ProbeScope pass(probe_, "Update");
    RunPass(&Behaviour::Update, "Update");
  }
  {
    ProbeScope pass(probe_, "LateUpdate");
    RunPass(&Behaviour::LateUpdate, "LateUpdate");
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    ProbeScope scope(probe_, probe_ ? SystemScope(i, 1) : nullptr);
    systems_[i]->LateFrame();
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    ProbeScope scope(probe_, probe_ ? SystemScope(i, 2) : nullptr);
    systems_[i]->Draw();
  }
  {
    ProbeScope pass(probe_, "Destroy");
    ProcessDestroys();
  }
  // Runs after the passes and destroys, when no index into the behaviour list is in use.
  Compact();
}

void Engine::RunFrames(int count, double dt) {
  assert(simulated_ && "RunFrames needs the simulated clock");
  for (int i = 0; i < count; ++i) {
    simulated_->Advance(dt);
    Frame();
  }
}

void Engine::RunFor(double seconds, double dt) {
  assert(simulated_ && "RunFor needs the simulated clock");
  // The margin stops rounding from adding a frame: 0.1 s at 0.02 is meant to take 5 frames. A span
  // that is not a whole number of steps runs over, so 0.05 s takes 3. `dt` must be above zero for
  // the loop to end.
  double end = simulated_->Now() + seconds - 1e-9;
  while (simulated_->Now() < end) {
    simulated_->Advance(dt);
    Frame();
  }
}

}  // namespace ember
