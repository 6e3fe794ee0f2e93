// The authoring button's by-name form: a method of the target's type found ignoring case and
// called with the button's arguments, or the error line when the type has none.
#include "ui/quick_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"
#include "platform/objects/methods.h"

namespace ember {
namespace {

class Lamp : public Component {
  EMBER_COMPONENT(Lamp)
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
  }
  void TurnOn() { ++switchedOn; }
  void SetLabel(const std::string& text) { label = text; }

  int switchedOn = 0;
  std::string label;
};

}  // namespace

// Listed with the game's components for this test program (tests/CMakeLists.txt).
void RegisterQuickButtonTestComponents(ComponentRegistry& registry) {
  EMBER_METHOD(Lamp, TurnOn);
  EMBER_METHOD(Lamp, SetLabel);
}

namespace {

class QuickButtonTest : public ::testing::Test {
 protected:
  Engine engine;
  Lamp* lamp = GameObject::Create("Lamp")->AddComponent<Lamp>();
};

TEST_F(QuickButtonTest, CallsTheNamedMethodIgnoringCase) {
  QuickButton<Lamp> on("turnON", {});
  on.Invoke(*lamp);
  on.Invoke(*lamp);
  EXPECT_EQ(lamp->switchedOn, 2);

  QuickButton<Lamp> label("SetLabel", {MethodArg(std::string("Släck"))});
  label.Invoke(*lamp);
  EXPECT_EQ(lamp->label, "Släck");
}

TEST_F(QuickButtonTest, AMethodTheTypeDoesNotHaveIsAnError) {
  LogCapture log;
  QuickButton<Lamp>("Explode", {}).Invoke(*lamp);
  EXPECT_EQ(log.lines(LogLevel::Error),
            (std::vector<std::string>{"Unable to resolve method Explode from type Lamp"}));
  EXPECT_EQ(lamp->switchedOn, 0);
}

TEST_F(QuickButtonTest, TheActionFormCallsItsCallbackWithTheTarget) {
  Lamp* pressed = nullptr;
  QuickButton<Lamp> button([&](Lamp& target) { pressed = &target; });
  QuickButton<Lamp> copy = button;
  copy.Invoke(*lamp);
  EXPECT_EQ(pressed, lamp);
}

}  // namespace
}  // namespace ember
