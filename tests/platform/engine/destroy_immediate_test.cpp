// DestroyImmediate frees an object at once, so it is refused inside a lifecycle callback: the
// engine is still walking the object (or the destroy queue) that called it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/ref.h"

namespace ember {
namespace {

std::string g_freeIn;            // the callback that frees `g_victim` at once
GameObject* g_victim = nullptr;  // null: the behaviour's own object

class FreesAtOnce : public Behaviour {
  EMBER_COMPONENT(FreesAtOnce)
  template <class V>
  void Fields(V&) {}
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }

 private:
  void Maybe(const char* callback) {
    if (g_freeIn != callback) return;
    g_freeIn.clear();  // once
    DestroyImmediate(g_victim ? g_victim : gameObject());
  }
};

class Plain : public Behaviour {
  EMBER_COMPONENT(Plain)
  template <class V>
  void Fields(V&) {}
};

class DestroyImmediateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_freeIn.clear();
    g_victim = nullptr;
  }
  Engine engine;
  LogCapture log;
};

std::string Refusal(const std::string& name, const std::string& callback) {
  return "DestroyImmediate(" + name + ") refused during " + callback +
         ": use Destroy, which removes it at the end of the frame";
}

TEST_F(DestroyImmediateTest, RefusedInsideTheObjectsOwnCallbacks) {
  struct Case {
    const char* callback;
    void (*provoke)(GameObject*);  // makes the engine call it
  };
  const Case cases[] = {
      {"Awake", [](GameObject* go) { go->AddComponent<FreesAtOnce>(); }},
      {"OnEnable", [](GameObject* go) { go->AddComponent<FreesAtOnce>(); }},
      {"OnDisable",
       [](GameObject* go) {
         go->AddComponent<FreesAtOnce>();
         go->SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callback);
    log.clear();
    Ref<GameObject> go = GameObject::Create("Crate");
    go->AddComponent<Plain>();  // a component before it that the engine already told
    g_freeIn = c.callback;
    c.provoke(go.Get());
    ASSERT_TRUE(go);
    EXPECT_EQ(go->components().size(), 3u);
    EXPECT_EQ(log.lines(LogLevel::Error), std::vector<std::string>{Refusal("Crate", c.callback)});
    Destroy(go.Get());
    engine.RunFrames(1);
    EXPECT_FALSE(go);
  }
}

TEST_F(DestroyImmediateTest, RefusedInOnDestroyWhileTheQueueStillHoldsWhatItWouldFree) {
  Ref<GameObject> dying = GameObject::Create("Dying");
  dying->AddComponent<FreesAtOnce>();
  Ref<GameObject> other = GameObject::Create("Other");
  Plain* part = other->AddComponent<Plain>();
  g_freeIn = "OnDestroy";
  g_victim = other.Get();
  Destroy(dying.Get());
  Destroy(part);  // queued after `dying`: freeing `other` in OnDestroy would free it too
  engine.RunFrames(1);
  EXPECT_FALSE(dying);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->GetComponent<Plain>(), nullptr);
  EXPECT_EQ(log.lines(LogLevel::Error), std::vector<std::string>{Refusal("Other", "OnDestroy")});
}

TEST_F(DestroyImmediateTest, OutsideCallbacksItFreesAtOnce) {
  Ref<GameObject> go = GameObject::Create("Crate");
  go->AddComponent<FreesAtOnce>();
  DestroyImmediate(go.Get());
  EXPECT_FALSE(go);
  EXPECT_TRUE(log.lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace ember
