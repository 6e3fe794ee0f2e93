// The view triggers: transitions run at the moments of a view (the trigger switched on, the
// view's show, hide and begin-hide) in the order the view raises them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "ui/transition_view_trigger.h"
#include "ui/view.h"

namespace ember {
namespace {

PositionAndScale MakeState(const char* name, float x) {
  PositionAndScale s;
  s.Name = name;
  s.Position = {x, 0, 0};
  return s;
}

class ViewTriggerTest : public ::testing::Test {
 protected:
  // A marker element outside the view: its instant jump logs its name, so the log shows when
  // each moment's event fired.
  Transition* Marker(const char* name) {
    auto* t = GameObject::Create(name)->AddComponent<Transition>();
    t->states = {MakeState("Enter", 1)};
    t->debug = true;
    return t;
  }
  // An inactive view (with one element when `withElement`) and a trigger firing one marker
  // per moment.
  View* MakeView(const char* name, bool withElement) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    auto* view = go->AddComponent<View>();
    view->debug = true;
    if (withElement) {
      GameObject* panel = GameObject::Create("Panel");
      panel->transform().SetParent(&go->transform(), false);
      panel->AddComponent<Transition>()->states = {MakeState("Enter", -100), MakeState("Show", 0),
                                                   MakeState("Leave", 100)};
    }
    auto* trigger = go->AddComponent<TransitionViewTrigger>();
    const std::pair<On, const char*> moments[] = {{On::Enable, "AtEnable"},
                                                  {On::Show, "AtShow"},
                                                  {On::Hide, "AtHide"},
                                                  {On::BeginHide, "AtBeginHide"}};
    for (auto [on, marker] : moments) {
      TransitionEvent e;
      e.on = on;
      e.IsInstant = true;
      e.transition = Marker((std::string(name) + marker).c_str());
      trigger->events.push_back(e);
    }
    visibility.push_back(view->OnSetVisibility.Subscribe(
        [n = std::string(name)](bool v) { Debug::Log(n + " visibility " + (v ? "on" : "off")); }));
    return view;
  }
  // The view's own lines and the markers' names, in order.
  static std::vector<std::string> Moments(const LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
      auto at = line.find(" TransitionInstant ");
      if (line.find(" After ") != std::string::npos) continue;
      out.push_back(at == std::string::npos ? line : line.substr(0, at));
    }
    return out;
  }
  void Step(double seconds) {
    engine.simulatedClock()->Advance(seconds);
    engine.Frame();
  }

  Engine engine;
  std::vector<Subscription> visibility;
};

TEST_F(ViewTriggerTest, EventsFireAtTheirMomentsInTheViewsOrder) {
  View* view = MakeView("V", true);
  LogCapture log;
  view->SetVisibility(true);
  EXPECT_EQ(Moments(log), (std::vector<std::string>{"SetVisibility V True", "VAtEnable", "Show V",
                                                    "VAtShow", "V visibility on"}));
  Step(0.5);
  log.clear();
  view->SetVisibility(false);
  Step(0.2);
  Step(0.2);
  EXPECT_EQ(Moments(log), (std::vector<std::string>{"SetVisibility V False", "VAtBeginHide",
                                                    "V visibility off", "Hide V", "VAtHide"}));
}

TEST_F(ViewTriggerTest, WithoutTransitionsTheHideEventsComeBeforeBeginHide) {
  View* view = MakeView("W", false);
  view->SetVisibility(true);
  LogCapture log;
  view->SetVisibility(false);
  EXPECT_EQ(Moments(log), (std::vector<std::string>{"SetVisibility W False", "Hide W", "WAtHide",
                                                    "WAtBeginHide", "W visibility off"}));
  // Switching the trigger on again (the view shown again) fires the Enable events again.
  log.clear();
  view->SetVisibilityInstant(true);
  EXPECT_EQ(Moments(log), (std::vector<std::string>{"WAtEnable"}));
}

TEST_F(ViewTriggerTest, AnEventStartsFromItsFromStateUnlessItIsNone) {
  GameObject* go = GameObject::Create("Element");
  auto* t = go->AddComponent<Transition>();
  t->states = {MakeState("Enter", -100), MakeState("Show", 0)};
  TransitionEvent e;  // from Enter by default
  e.transition = t;
  e.to = Transition::State::Show;
  e.duration = 1;
  go->transform().SetLocalPosition({40, 0, 0});
  e.Trigger();
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, -100);
  Step(0.5);
  EXPECT_NEAR(go->transform().localPosition().x, -50, 1e-3);

  go->transform().SetLocalPosition({40, 0, 0});
  e.from = Transition::State::None;
  e.Trigger();
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 40);
  Step(0.5);
  EXPECT_NEAR(go->transform().localPosition().x, 20, 1e-3);

  e.IsInstant = true;
  e.to = Transition::State::Enter;
  e.Trigger();
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, -100);
  EXPECT_FALSE(t->isLerping());
}

}  // namespace
}  // namespace ember
