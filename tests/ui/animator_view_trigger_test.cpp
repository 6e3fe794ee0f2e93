// Animation triggers fired at a view's moments, the one-active-trigger rule, animators on
// inactive objects, the debug line, and the culling a view gives its animators.
#include "ui/animator_view_trigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "ui/view.h"

namespace ember {
namespace {

// Idle, A and B; T1 leads to A and T2 to B from anywhere, unless `inert` (no transitions: a
// trigger set stays set).
std::unique_ptr<AnimatorController> MakeController(bool inert) {
  auto c = std::make_unique<AnimatorController>();
  c->triggers = {"T1", "T2"};
  for (const char* name : {"Idle", "A", "B"}) {
    AnimatorState s;
    s.name = name;
    c->states.push_back(s);
  }
  if (!inert) {
    c->transitions.push_back({"Any", "A", "T1"});
    c->transitions.push_back({"Any", "B", "T2"});
  }
  return c;
}

class AnimatorViewTriggerTest : public ::testing::Test {
 protected:
  Animator* MakeAnimator(const char* name, AnimatorController& controller) {
    auto* a = GameObject::Create(name)->AddComponent<Animator>();
    a->controller = &controller;
    return a;
  }
  // An inactive view carrying an animator trigger.
  AnimatorViewTrigger* MakeTriggeredView(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    view = go->AddComponent<View>();
    return go->AddComponent<AnimatorViewTrigger>();
  }
  static AnimatorViewTrigger::AnimationEvent Event(Animator* a, On on, const char* to) {
    AnimatorViewTrigger::AnimationEvent e;
    e.animator = a;
    e.on = on;
    e.to = to;
    return e;
  }

  Engine engine;
  std::unique_ptr<AnimatorController> inert = MakeController(true);
  std::unique_ptr<AnimatorController> moving = MakeController(false);
  View* view = nullptr;
};

TEST_F(AnimatorViewTriggerTest, OneActiveTriggerResetsTheLastTriggerOnTheNextEventsAnimator) {
  Animator* m1 = MakeAnimator("M1", *inert);
  Animator* m2 = MakeAnimator("M2", *moving);
  engine.Frame();
  m2->SetTrigger("T1");  // left over from before: it would win over T2
  AnimatorViewTrigger* trigger = MakeTriggeredView("Hud");
  trigger->OneActiveTriggerOnly = true;
  trigger->events = {Event(m1, On::Show, "T1"), Event(m2, On::Show, "T2")};
  view->SetVisibility(true);
  EXPECT_TRUE(m1->IsTriggerSet("T1"));  // the reset went to M2, not to M1
  EXPECT_TRUE(m2->IsInState("B"));      // T2 took effect in this frame
  EXPECT_FALSE(m2->IsTriggerSet("T1"));
  EXPECT_EQ(trigger->activeTrigger(), "T2");
}

TEST_F(AnimatorViewTriggerTest, EachMomentFiresItsEventsOnly) {
  Animator* m = MakeAnimator("M", *moving);
  engine.Frame();
  AnimatorViewTrigger* trigger = MakeTriggeredView("Result");
  trigger->events = {Event(m, On::BeginHide, "T2"), Event(m, On::Enable, "T1")};
  view->SetVisibility(true);
  EXPECT_TRUE(m->IsInState("A"));
  view->SetVisibility(false);  // no transitions: hides at once, then begins the hide
  EXPECT_TRUE(m->IsInState("B"));
  EXPECT_EQ(trigger->activeTrigger(), "");  // only kept with OneActiveTriggerOnly
}

TEST_F(AnimatorViewTriggerTest, AnAnimatorOnAnInactiveObjectOnlyStartsAnimatingOffScreen) {
  Animator* m = MakeAnimator("Sleeping", *moving);
  engine.Frame();
  m->gameObject()->SetActive(false);
  m->cullingMode = AnimatorCullingMode::CullCompletely;
  Event(m, On::Show, "T1").Trigger();
  EXPECT_EQ(m->cullingMode, AnimatorCullingMode::AlwaysAnimate);
  m->gameObject()->SetActive(true);
  EXPECT_FALSE(m->IsTriggerSet("T1"));
  EXPECT_FALSE(m->IsInState("A"));
}

TEST_F(AnimatorViewTriggerTest, TheDebugLineNamesMomentTriggerAndAnimator) {
  Animator* m = MakeAnimator("Badge", *moving);
  AnimatorViewTrigger* trigger = MakeTriggeredView("Hud");
  trigger->debug = true;
  trigger->events = {Event(m, On::Show, "T1"), Event(nullptr, On::Show, "T2")};
  LogCapture log;
  view->SetVisibility(true);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Trigger view.Show > T1 Badge (Animator)",
                                                   "Trigger view.Show > T2 null"}));
}

TEST_F(AnimatorViewTriggerTest, AHiddenViewCullsItsAnimatorsAndAShowWakesThemBeforeOnShow) {
  GameObject* go = GameObject::Create("Menu");
  auto* v = go->AddComponent<View>();
  GameObject* child = GameObject::Create("School");
  child->transform().SetParent(&go->transform(), false);
  auto* animator = child->AddComponent<Animator>();
  animator->controller = moving.get();
  v->SetVisibilityInstant(false);
  EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::CullCompletely);

  AnimatorCullingMode atShow = AnimatorCullingMode::CullCompletely;
  Subscription sub = v->OnShow.Subscribe([&] { atShow = animator->cullingMode; });
  v->SetVisibility(true);
  EXPECT_EQ(atShow, AnimatorCullingMode::AlwaysAnimate);
  v->SetVisibility(false);
  EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::CullCompletely);
}

}  // namespace
}  // namespace ember
