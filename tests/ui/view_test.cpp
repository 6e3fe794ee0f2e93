// Views and their group: hiding everything and showing the first view at start, one view at a
// time, the refusal to switch during a blocking transition, the order of the show and hide
// effects, hides that complete with the first transition, ambience and mixer snapshot.
#include "ui/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "ui/transition.h"
#include "ui/view_group.h"

namespace ember {
namespace {

// Exercises views and their group on an engine whose clock moves only through Step. A test builds
// view objects with transition elements, asks the view or the group for a change, steps some
// frames, then reads the event log, the active flags and the elements' positions. The element
// states sit at x = -100, 0 and 100, so a position shows which state an element is in or how far
// it has travelled. Sounds is global and is cleared around every test.
PositionAndScale MakeState(const char* name, float x, float duration = 0) {
  PositionAndScale s;
  s.Name = name;
  s.Position = {x, 0, 0};
  s.Duration = duration;
  return s;
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { Sounds::Clear(); }
  void TearDown() override { Sounds::Clear(); }

  // A child element of `parent` with the standard states; `leave` is its "Leave" duration
  // (0: the view's TransitionDuration).
  Transition* AddElement(GameObject* parent, const char* name, float leave = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    auto* t = go->AddComponent<Transition>();
    // A "Leave" duration of 0 falls back to the view's 0.3 s, which the steps below are measured
    // against: 0.2 s is mid-way, 0.4 s is past the end.
    t->states = {MakeState("Enter", -100), MakeState("Show", 0), MakeState("Leave", 100, leave)};
    return t;
  }
  // A view object with one element, under `parent` when given.
  View* AddView(const char* name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    auto* view = go->AddComponent<View>();
    AddElement(go, (std::string(name) + "Panel").c_str());
    return view;
  }
  // Relies on the panel being the view's first child. AddView creates it before anything else, and
  // elements added later come after it.
  static Transition* Panel(View* view) {
    return view->transform().GetChild(0)->gameObject()->GetComponent<Transition>();
  }
  // Moves the clock on by `seconds` and runs one frame.
  void Step(double seconds) {
    engine.simulatedClock()->Advance(seconds);
    engine.Frame();
  }
  // Records every event of `view` into `log`, prefixed with its name.
  void Record(View* view, std::vector<std::string>& log) {
    const std::string n = view->gameObject()->name;
    auto b = [](bool v) { return v ? std::string(" true") : std::string(" false"); };
    // The handlers hold `log` by reference, so the vector must live as long as events can still
    // arrive.
    subs.push_back(view->OnSetVisibilityInstant.Subscribe(
        [&log, n, b](bool v) { log.push_back(n + " instant" + b(v)); }));
    subs.push_back(view->OnSetVisibility.Subscribe(
        [&log, n, b](bool v) { log.push_back(n + " visibility" + b(v)); }));
    subs.push_back(view->OnShow.Subscribe([&log, n] { log.push_back(n + " show"); }));
    subs.push_back(view->OnHide.Subscribe([&log, n] { log.push_back(n + " hide"); }));
    subs.push_back(view->OnBeginHide.Subscribe([&log, n] { log.push_back(n + " begin hide"); }));
  }

  Engine engine;
  // Declared after the engine and so destroyed before it: the subscriptions go while the views
  // they listen to still exist.
  std::vector<Subscription> subs;
};

// A group of three views A, B, C whose group wakes when Start() is called.
class ViewGroupTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    root = GameObject::Create("Views");
    // Switched off before the views and the group are added, so nothing wakes until Start(). Tests
    // use the gap to record events or to fill in ambience and snapshots first.
    root->SetActive(false);
    a = AddView("A", root);
    b = AddView("B", root);
    c = AddView("C", root);
    group = root->AddComponent<ViewGroup>();
  }
  void Start() { root->SetActive(true); }

  GameObject* root = nullptr;
  View *a = nullptr, *b = nullptr, *c = nullptr;
  ViewGroup* group = nullptr;
};

TEST_F(ViewGroupTest, StartsWithEveryViewHiddenAndThenShowsTheFirst) {
  std::vector<std::string> log;
  for (View* v : {a, b, c}) Record(v, log);
  Start();
  // The hiding pass is instant and runs in child order. Only then is A shown with its animation,
  // which reports "show" before "visibility true".
  EXPECT_EQ(log, (std::vector<std::string>{"A instant false", "B instant false", "C instant false",
                                           "A show", "A visibility true"}));
  ASSERT_EQ(group->views.size(), 3u);
  EXPECT_EQ(group->views[1].Get(), b);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_TRUE(Panel(a)->isLerping());
  EXPECT_EQ(group->GetViewByName("C"), c);
  // Names are matched by case; an unknown name gives null.
  EXPECT_EQ(group->GetViewByName("c"), nullptr);
}

TEST_F(ViewGroupTest, ASwitchDuringABlockingTransitionIsDroppedButCanWait) {
  Start();
  // A's entry, begun by Start(), is still running and blocks by default.
  ASSERT_TRUE(group->IsAnyViewInTransition());
  // The request is dropped, not queued: nothing shows B later unless it is asked for again.
  group->ShowView(*b);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(a->wantedVisibility());

  group->ShowViewWhenAble(*b);
  Step(0.2);
  Step(0.2);  // A's show completes in this frame's late update
  EXPECT_FALSE(Panel(a)->isLerping());
  // The waiting request was looked at before A finished in the late update, so B needs one more
  // frame, however short.
  EXPECT_FALSE(b->gameObject()->activeSelf());
  Step(0.02);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_FALSE(a->wantedVisibility());

  // A running transition that is switched off can never finish: it does not block.
  ASSERT_TRUE(group->IsAnyViewInTransition());
  EXPECT_TRUE(Panel(a)->isLerping());  // A leaving
  EXPECT_TRUE(Panel(b)->isLerping());  // B entering
  // With A's panel off, B's entry still blocks. Only when both are off is no view in transition.
  Panel(a)->SetEnabled(false);
  EXPECT_TRUE(group->IsAnyViewInTransition());
  Panel(b)->SetEnabled(false);
  EXPECT_FALSE(group->IsAnyViewInTransition());
  Panel(a)->SetEnabled(true);
  Panel(b)->SetEnabled(true);

  // A transition that does not block lets the switch through at once.
  Step(1);
  for (View* v : {a, b, c}) Panel(v)->blocksViewChange = false;
  group->ShowView(*c);
  EXPECT_TRUE(c->wantedVisibility());
  EXPECT_FALSE(b->wantedVisibility());
}

TEST_F(ViewGroupTest, ShowingByNameSwitchesWhateverRuns) {
  Start();
  // Unlike the call that takes a view, this one goes through although A's entry is still running.
  group->ShowView("B", false);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_FALSE(a->wantedVisibility());
  EXPECT_TRUE(a->gameObject()->activeSelf());  // leaving
  Step(0.4);
  EXPECT_FALSE(a->gameObject()->activeSelf());

  // A name that matches no view still hides the current one, so after the leave time nothing is
  // shown.
  group->ShowView("Nobody", false);
  Step(0.4);
  for (View* v : {a, b, c}) EXPECT_FALSE(v->gameObject()->activeSelf());
}

TEST_F(ViewTest, AnimatedStartsActivateInactiveElementsAndInstantShowsDoNot) {
  View* view = AddView("Solo");
  GameObject* badge = AddElement(view->gameObject(), "Badge")->gameObject();
  badge->SetActive(false);
  // Hiding and showing instantly restores the view object alone; a child that was switched off
  // stays off.
  view->SetVisibilityInstant(false);
  view->SetVisibilityInstant(true);
  EXPECT_TRUE(view->gameObject()->activeSelf());
  EXPECT_FALSE(badge->activeSelf());

  view->SetVisibility(true);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FLOAT_EQ(badge->transform().localPosition().x, -100);  // entering

  // A hide also wakes the element, since it has to be active to play its way out.
  badge->SetActive(false);
  view->SetVisibility(false);
  EXPECT_TRUE(badge->activeSelf());
}

TEST_F(ViewTest, AHideCompletesWithTheFirstTransitionAndCutsTheOthersShort) {
  GameObject* go = GameObject::Create("Solo");
  auto* view = go->AddComponent<View>();
  Transition* quick = AddElement(go, "Quick", 0.2f);
  Transition* slow = AddElement(go, "Slow", 1);
  std::vector<std::string> log;
  Record(view, log);
  view->SetVisibility(false);
  // "hide" is missing here because it is reported only when the leaving is complete, while the
  // other two come from the call itself.
  EXPECT_EQ(log, (std::vector<std::string>{"Solo begin hide", "Solo visibility false"}));
  Step(0.1);
  Step(0.1);
  // At 0.1 + 0.1 = 0.2 s Quick has only just used up its time and the view is still up; the short
  // step after it ends the hide.
  EXPECT_TRUE(go->activeSelf());
  Step(0.02);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(log.back(), "Solo hide");
  EXPECT_FALSE(quick->isLerping());
  EXPECT_TRUE(slow->isLerping());  // stopped where it was by the deactivation
  // Slow covered 0.2 s of its 1 s, so x = 100 * 0.2 = 20. A value of 22 would mean it had also
  // moved in the last frame, but the view went inactive before that.
  EXPECT_NEAR(slow->transform().localPosition().x, 20, 1e-3);
}

TEST_F(ViewTest, ShowingAgainDuringAHideKeepsTheViewUp) {
  View* view = AddView("Solo");
  std::vector<std::string> log;
  Record(view, log);
  view->SetVisibility(false);
  Step(0.1);
  view->SetVisibility(true);
  // 30 * 0.05 = 1.5 s, far beyond the 0.3 s leave, so a completion left over from the cancelled
  // hide would have shown up by now.
  for (int i = 0; i < 30; ++i) Step(0.05);
  EXPECT_TRUE(view->gameObject()->activeSelf());
  EXPECT_EQ(std::count(log.begin(), log.end(), "Solo hide"), 0);
  EXPECT_FLOAT_EQ(Panel(view)->transform().localPosition().x, 0);
}

TEST_F(ViewTest, HidingAnInactiveViewOnlyReportsTheRequest) {
  View* view = AddView("Solo");
  // Hidden before recording starts, so the log holds only what the second request causes.
  view->SetVisibilityInstant(false);
  std::vector<std::string> log;
  Record(view, log);
  view->SetVisibility(false);
  EXPECT_EQ(log, (std::vector<std::string>{"Solo visibility false"}));
}

TEST_F(ViewTest, AViewWithoutTransitionsHidesAtOnce) {
  GameObject* go = GameObject::Create("Bare");
  auto* view = go->AddComponent<View>();
  std::vector<std::string> log;
  Record(view, log);
  view->SetVisibility(false);
  EXPECT_FALSE(go->activeSelf());
  // With nothing to wait for, the hide completes inside the call, so "hide" comes before "begin
  // hide", the reverse of an animated hide.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Bare hide", "Bare begin hide", "Bare visibility false"}));
}

TEST_F(ViewTest, AViewWhoseElementsCannotLeaveHidesAtOnceInsteadOfStayingUp) {
  View* view = AddView("Solo");
  Panel(view)->states.pop_back();  // no "Leave"
  view->SetVisibility(false);
  EXPECT_FALSE(view->gameObject()->activeSelf());

  // A switched-off element would never complete either; the next one that runs ends the hide.
  view->SetVisibility(true);
  Panel(view)->SetEnabled(false);
  AddElement(view->gameObject(), "Second", 0.2f);
  view->SetVisibility(false);
  // Second leaves in 0.2 s, so 0.3 s is enough even though the first panel is switched off.
  Step(0.3);
  EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(ViewTest, ShowingAShownViewReplaysItsEntry) {
  View* view = AddView("Solo");
  std::vector<std::string> log;
  Record(view, log);
  view->SetVisibility(true);
  Step(0.5);
  EXPECT_FLOAT_EQ(Panel(view)->transform().localPosition().x, 0);
  view->SetVisibility(true);
  // The element jumps back to "Enter" instead of staying at 0, and "show" is reported a second
  // time.
  EXPECT_FLOAT_EQ(Panel(view)->transform().localPosition().x, -100);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Solo show"), 2);
}

TEST_F(ViewTest, BackwardsEntersFromLeaveAndLeavesTowardsEnter) {
  View* view = AddView("Solo");
  view->SetVisibility(true, true);
  // Played backwards, the entry starts at Leave's 100 and runs to 0.
  EXPECT_FLOAT_EQ(Panel(view)->transform().localPosition().x, 100);
  Step(0.5);
  view->SetVisibility(false, true);
  Step(0.2);
  // Leaving backwards runs from 0 to Enter's -100. After 0.2 s of the 0.3 s that is two thirds of
  // the way, about -66.7.
  EXPECT_NEAR(Panel(view)->transform().localPosition().x, -100 * 0.2f / 0.3f, 1e-3);
}

TEST_F(ViewTest, DebugLinesNameTheView) {
  GameObject* go = GameObject::Create("Hud");
  auto* view = go->AddComponent<View>();
  view->debug = true;
  LogCapture log;
  view->SetVisibility(true);
  view->SetVisibility(false);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"SetVisibility Hud True", "Show Hud",
                                                   "SetVisibility Hud False", "Hide Hud"}));
}

TEST_F(ViewGroupTest, ShowingAViewSwitchesItsAmbienceAndSnapshot) {
  GameObject* sounds = GameObject::Create("Sounds");
  // Placed under the inactive root so that the sources, like the views, wake only with Start().
  sounds->transform().SetParent(&root->transform(), false);
  for (const char* name : {"Birds", "Wind", "Hall", "Unused"}) {
    GameObject* s = GameObject::Create(name);
    s->transform().SetParent(&sounds->transform(), false);
    s->AddComponent<AudioSource>();
    if (std::string(name) == "Unused") s->SetActive(false);
  }
  // The system is added here if absent, because the later checks use it without testing for null.
  AudioMixerSnapshot* paused = engine.GetOrAddSystem<AudioSystem>()->mixer().FindSnapshot("Paused");
  ASSERT_NE(paused, nullptr);
  a->ChangeAmbience = true;
  a->Ambience = {"Birds", "Wind"};
  b->ChangeAmbience = true;
  b->Ambience = {"Hall", "Unknown"};
  b->snapShot = "Paused";
  c->snapShot = "Nowhere";
  Start();
  EXPECT_NE(Sounds::Registered("Hall"), nullptr);
  EXPECT_EQ(Sounds::Registered("Unused"), nullptr);  // only active sources are registered
  ASSERT_NE(Sounds::GroupMembers("Ambience"), nullptr);
  EXPECT_EQ(*Sounds::GroupMembers("Ambience"), (std::vector<std::string>{"Birds", "Wind"}));
  EXPECT_NE(engine.GetSystem<AudioSystem>()->mixer().currentSnapshot(), paused);

  group->ShowView("B", false);
  // "Unknown" has no registered source and is left out of the group, and A's two sounds are
  // replaced, not added to.
  EXPECT_EQ(*Sounds::GroupMembers("Ambience"), (std::vector<std::string>{"Hall"}));
  EXPECT_EQ(engine.GetSystem<AudioSystem>()->mixer().currentSnapshot(), paused);
  EXPECT_EQ(b->Ambience.size(), 2u);  // the view's own list is left as it is

  // Capture begins after B's switch, so only warnings from showing C can appear.
  LogCapture log;
  group->ShowView("C", false);
  EXPECT_EQ(log.lines(LogLevel::Warning),
            (std::vector<std::string>{"Could not find snapshot: Nowhere"}));
  // A snapshot that cannot be found leaves the previous one in force.
  EXPECT_EQ(engine.GetSystem<AudioSystem>()->mixer().currentSnapshot(), paused);
}

}  // namespace
}  // namespace ember
