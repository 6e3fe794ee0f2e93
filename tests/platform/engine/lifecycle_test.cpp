// The frame loop's contract: lifecycle order, passes in creation order, late joiners, destroys.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// One list shared by all recorders, so the order between objects shows as well as the order within
// one. Entries read "label.callback", and SetUp empties it for each test.
std::vector<std::string> g_calls;
bool g_hooksLive = false;       // hooks capture test locals: none may run after the test body
std::string g_nextLabel = "r";  // the label a new Recorder takes, so Awake is named too

class Recorder : public Behaviour {
  EMBER_COMPONENT(Recorder)
  std::string label = g_nextLabel;
  // Can only be set once AddComponent has returned, so on an active object Awake and OnEnable have
  // already run without it.
  std::function<void(Recorder&, const std::string&)> hook;

  // The entry goes in before the hook runs, so a callback whose hook throws is still on record.
  void Note(const std::string& what) {
    g_calls.push_back(label + "." + what);
    if (hook && g_hooksLive) hook(*this, what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// The label has to be set before AddComponent, because on an active object Awake and OnEnable run
// inside that call and already use it. Without a given object, a new one is created under the same
// name.
Recorder* MakeRecorder(const std::string& label, GameObject* go = nullptr) {
  if (!go) go = GameObject::Create(label);
  g_nextLabel = label;
  return go->AddComponent<Recorder>();
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_hooksLive = true;
  }
  // The fixture's engine is destroyed after TearDown, so callbacks caused by its destruction find
  // the hooks switched off and don't touch locals of the finished test body.
  void TearDown() override { g_hooksLive = false; }
  Engine engine;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateThenUpdateThenLateUpdate) {
  MakeRecorder("a");
  // Drops the Awake and OnEnable entries that AddComponent made, leaving only what the frame
  // itself does.
  g_calls.clear();
  engine.RunFrames(1, 0.02);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtAddComponentOnActiveObjects) {
  MakeRecorder("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

// While the object is inactive, neither adding the component nor running two frames calls
// anything. The first activation then brings Awake and OnEnable at once and Start with the next
// frame. A later switch off and on repeats only OnDisable and OnEnable, since Awake runs once.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStartsThen) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  MakeRecorder("a", go);
  engine.RunFrames(2);
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                               "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, PassesRunInCreationOrder) {
  MakeRecorder("a");
  MakeRecorder("b");
  MakeRecorder("c");
  // Uses up the Start calls, so that the frame under test holds nothing but the three passes. Each
  // pass goes through all objects before the next one begins.
  engine.RunFrames(1);
  g_calls.clear();
  g_calls.clear();
  engine.RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",
                                               "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                               "b.LateUpdate", "c.LateUpdate"}));
}

// "b" is created while the Update pass is running, so it gets Awake and OnEnable at once but no
// Update in this frame. Its Start comes before the LateUpdate pass, which it then joins after "a".
TEST_F(LifecycleTest, ObjectCreatedDuringUpdateJoinsTheNextPass) {
  Recorder* a = MakeRecorder("a");
  g_calls.clear();
  bool spawned = false;
  a->hook = [&](Recorder&, const std::string& what) {
    if (what == "Update" && !spawned) {
      spawned = true;
      MakeRecorder("b");
    }
  };
  engine.RunFrames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "b.Awake",
                                      "b.OnEnable", "b.Start", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Recorder* a = MakeRecorder("a");
  int fixed = 0;
  a->hook = [&](Recorder&, const std::string& what) { fixed += what == "FixedUpdate"; };
  engine.RunFrames(1, 0.05);  // 0.05 s owes two steps of 0.02 (0.01 carried)
  EXPECT_EQ(fixed, 2);
  engine.RunFrames(1, 0.01);  // 0.06 in all: a third
  EXPECT_EQ(fixed, 3);
  // Ten frames of 0.02 s would owe ten fixed steps at normal speed; at scale 0 no scaled time
  // passes, so the count stays at 3.
  Time::SetTimeScale(0);
  engine.RunFrames(10, 0.02);
  EXPECT_EQ(fixed, 3);
}

// The destroy is asked for in a's Update, before b's turn in the same pass. The reference must
// hold until the frame is over and be empty once RunFrames returns.
TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b");
  Ref<Recorder> refB = b;
  a->hook = [&](Recorder&, const std::string& what) {
    if (what == "Update") {
      Destroy(b->gameObject());
      EXPECT_TRUE(refB) << "still there until the frame ends";
    }
  };
  engine.RunFrames(1);
  EXPECT_FALSE(refB);
  // b still had its LateUpdate in the frame of its destroy, then OnDisable and OnDestroy.
  std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"a.LateUpdate", "b.LateUpdate", "b.OnDisable",
                                            "b.OnDestroy"}));
}

// Only the parent is destroyed by name; the child goes with it through the transform link. The
// single object left is "other", and the next frame must still run all its passes.
TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndKeepsSiblingsRunning) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  MakeRecorder("child", child);
  MakeRecorder("other");
  Ref<GameObject> childRef = child;
  Destroy(parent);
  engine.RunFrames(1);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.objects().size(), 1u);
  g_calls.clear();
  engine.RunFrames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"other.FixedUpdate", "other.Update", "other.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  Recorder* r = MakeRecorder("a");
  GameObject* go = r->gameObject();
  Ref<Recorder> ref = r;
  Destroy(r);
  engine.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->components().size(), 1u);  // the Transform stays
}

// OnDestroy is the counterpart of Awake: an object that was never active had no Awake, so it is
// removed without any callback.
TEST_F(LifecycleTest, ObjectThatNeverWokeGetsNoOnDestroy) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  MakeRecorder("a", go);
  Destroy(go);
  engine.RunFrames(1);
  EXPECT_TRUE(g_calls.empty());
}

// Awake depends on the object being active, while OnEnable, Start and the passes also need the
// behaviour to be enabled. So activating the object gives Awake alone, and enabling the behaviour
// later brings the rest.
TEST_F(LifecycleTest, DisabledBehaviourSkipsPassesButStillWakes) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  Recorder* r = MakeRecorder("a", go);
  r->SetEnabled(false);
  go->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
  r->SetEnabled(true);
  engine.RunFrames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

// An exception ends only the callback that threw it. It is logged as type, callback, object name
// and message; "b" still gets its Update, and "a" itself still gets its LateUpdate in the same
// frame.
TEST_F(LifecycleTest, ABehaviourThatThrowsIsLoggedAndTheFrameGoesOn) {
  Recorder* a = MakeRecorder("a");
  MakeRecorder("b");
  a->hook = [](Recorder&, const std::string& what) {
    if (what == "Update") throw std::runtime_error("boom");
  };
  LogCapture log;
  engine.RunFrames(1);
  EXPECT_EQ(log.lines(LogLevel::Error), (std::vector<std::string>{"Recorder.Update on a: boom"}));
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.Update"), g_calls.end());
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.LateUpdate"), g_calls.end());
}

// New objects join the active scene, so "chunk" and "kept" start in the level. DontDestroyOnLoad
// takes "kept" out of the unload's reach, while "moved", created under another active scene, is
// pulled into the level by its new parent and goes with it.
TEST_F(LifecycleTest, UnloadingASceneDestroysOnlyItsObjects) {
  SceneId level = engine.CreateScene("Level");
  engine.SetActiveScene(level);
  Ref<GameObject> inLevel = GameObject::Create("chunk");
  Ref<GameObject> kept = GameObject::Create("kept");
  DontDestroyOnLoad(kept.Get());
  engine.SetActiveScene(1);
  Ref<GameObject> inMain = GameObject::Create("menu");
  Ref<GameObject> movedIn = GameObject::Create("moved");
  movedIn->transform().SetParent(&inLevel->transform());
  EXPECT_EQ(movedIn->scene(), level) << "a child belongs to its parent's scene";
  engine.UnloadScene(level);
  EXPECT_FALSE(inLevel);
  EXPECT_FALSE(movedIn);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(inMain);
}

}  // namespace
}  // namespace ember
