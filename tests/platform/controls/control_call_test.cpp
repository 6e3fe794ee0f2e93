// Calls set up in data: what buttons, sliders and toggles call when they fire, what happens when
// a call cannot be made, and what `ember check` says about calls that cannot work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_check.h"
#include "platform/engine/debug.h"
#include "platform/objects/methods.h"
#include "platform/scenes/scene_manager.h"
#include "ui_fixture.h"

namespace ember::test {

// Writes down every call it gets.
class CallLog final : public Behaviour {
  EMBER_COMPONENT(CallLog)
  std::vector<std::string> calls;
  // Takes no argument and writes just its name, so in a log it differs from the methods that were
  // handed something.
  void Ping() { calls.push_back("Ping"); }
  // std::to_string writes six decimals, so 0.25 becomes "0.250000" and the first four characters
  // leave "0.25". Expected strings in the tests must have this cut form.
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v).substr(0, 4)); }
  void Show(const std::string& view) { calls.push_back("Show " + view); }
  void Music(bool on) { calls.push_back(on ? "Music on" : "Music off"); }
};

}  // namespace ember::test

namespace ember {

// Listed with the UI's components for this test program (tests/CMakeLists.txt).
void RegisterControlCallTestComponents(ComponentRegistry& registry) {
  using test::CallLog;
  registry.Add<CallLog>();
  // The names registered here are the strings that Call() and the JSON below use. Fly and Jump are
  // left out on purpose: the tests for failing calls need names that no method has.
  EMBER_METHOD(CallLog, Ping);
  EMBER_METHOD(CallLog, Volume);
  EMBER_METHOD(CallLog, Show);
  EMBER_METHOD(CallLog, Music);
}

}  // namespace ember

namespace ember::test {

namespace {

// Fills in the parts that the tests here share. The component name and the string argument keep
// their defaults, so a test that needs them sets them on the finished list entry.
ControlCall Call(GameObject* target, std::string method,
                 CallArgument argument = CallArgument::None) {
  ControlCall c;
  c.target = target;
  c.method = std::move(method);
  c.argument = argument;
  return c;
}

class ControlCallTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    receiver = GameObject::Create("Menu");
    log = receiver->AddComponent<CallLog>();
    canvas = MakeCanvas();
  }
  GameObject* receiver = nullptr;
  CallLog* log = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(ControlCallTest, ControlsMakeTheirCallsWithFixedArgumentsOrTheirValue) {
  auto* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {100, 100});
  // Show takes its string from the call itself, not from the button, which has no value to pass.
  // The text is set on the next line because Call() has no parameter for it.
  button->onClickCalls = {Call(receiver, "Ping"), Call(receiver, "Show", CallArgument::String)};
  button->onClickCalls[1].stringArgument = "Hud";
  auto* slider = MakeControl<Slider>(*canvas, "Volume", {0, 200}, {100, 20});
  // Value passes on what the control has just changed to: a float from the slider, a bool from the
  // toggle below. The method called must take that type.
  slider->onValueChangedCalls = {Call(receiver, "Volume", CallArgument::Value)};
  auto* toggle = MakeControl<Toggle>(*canvas, "Music", {0, -200}, {100, 20});
  toggle->onValueChangedCalls = {Call(receiver, "Music", CallArgument::Value)};

  button->Press();
  slider->SetValue(0.25f);
  // This changes the slider but must make no call. If it did, "Volume 0.50" would stand between
  // "Volume 0.25" and "Music on" in the list.
  slider->SetValueWithoutNotify(0.5f);
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  EXPECT_EQ(log->calls,
            (std::vector<std::string>{"Ping", "Show Hud", "Volume 0.25", "Music on", "Music off"}));
}

// Three calls fail for different reasons (no such method, target destroyed, wrong argument type)
// and the good one comes last, so its Ping shows that a failure does not end the list.
TEST_F(ControlCallTest, ACallThatCannotBeMadeIsReportedAndTheOthersAreStillMade) {
  auto* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {100, 100});
  GameObject* gone = GameObject::Create("Gone");
  button->onClickCalls = {Call(receiver, "Fly"), Call(gone, "Ping"),
                          Call(receiver, "Volume", CallArgument::String), Call(receiver, "Ping")};
  button->onClickCalls[3].component = "CallLog";
  // Destroyed only after the call holds it, so the press meets a target that was set and has since
  // gone, not one that was never set.
  DestroyImmediate(gone);
  LogCapture capture;
  button->Press();
  EXPECT_EQ(log->calls, std::vector<std::string>{"Ping"});
  std::vector<std::string> warnings = capture.lines(LogLevel::Warning);
  // An ASSERT, because the lines below index three warnings and a shorter list would be read past
  // its end. The warnings come in the order of the calls.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("Menu has no component with a method Fly"), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("the target of Ping is gone"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("CallLog.Volume(float) cannot take (string)"), std::string::npos)
      << warnings[2];
}

TEST_F(ControlCallTest, ANamedComponentTypeIsTheOneCalled) {
  // A second component of the same type on the same object. The one from SetUp was added earlier,
  // so it is the first that a search by type name meets.
  auto* other = receiver->AddComponent<CallLog>();
  auto* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {100, 100});
  button->onClickCalls = {Call(receiver, "Ping")};
  // A component name narrows the search: though a CallLog on the target does have Ping, the call
  // does not fall back to it.
  button->onClickCalls[0].component = "Button";  // it has no Ping
  button->Press();
  EXPECT_TRUE(log->calls.empty());
  button->onClickCalls[0].component = "CallLog";
  button->Press();
  EXPECT_EQ(log->calls.size(), 1u) << "the first CallLog";
  EXPECT_TRUE(other->calls.empty());
}

TEST_F(ControlCallTest, ControlsCanBeWorkedByName) {
  auto* slider = MakeControl<Slider>(*canvas, "Volume", {0, 200}, {100, 20});
  auto* toggle = MakeControl<Toggle>(*canvas, "Music", {0, -200}, {100, 20});
  auto* button = MakeControl<Button>(*canvas, "Play", {0, 0}, {100, 100});
  button->onClickCalls = {Call(receiver, "Ping")};
  // Arguments go in as a list, with an empty one for Press. Press invoked by name still runs the
  // button's own calls, which is how Ping gets into the log.
  EXPECT_TRUE(ComponentRegistry::Shared().methods().Invoke(*slider, "SetValue", {0.5f}));
  EXPECT_TRUE(ComponentRegistry::Shared().methods().Invoke(*toggle, "SetIsOn", {true}));
  EXPECT_TRUE(ComponentRegistry::Shared().methods().Invoke(*button, "Press", {}));
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(log->calls, std::vector<std::string>{"Ping"});
}

TEST(ControlCallCheck, NamesThatCannotWorkAreReported) {
  Engine engine;
  std::filesystem::path root = std::filesystem::temp_directory_path() / "ember_ui_call_check";
  // Clears what a run that stopped early may have left, since the whole folder is checked and the
  // errors are compared exactly.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  // The stream is a temporary, destroyed at the end of this statement, so the file is written out
  // and closed before CheckAssets reads it.
  std::ofstream(root / "scenes/Menu.json") << R"({"objects": [
    {"name": "Menu", "components": [{"type": "CallLog"}]},
    {"name": "Play", "components": [{"type": "Button", "onClickCalls": [
      {"target": {"ref": "../Menu"}, "method": "Ping"},
      {"target": {"ref": "../Menu"}, "method": "Fly"},
      {"target": {"ref": "../Menu"}, "component": "CallLog", "method": "Jump"},
      {"target": {"ref": "../Menu"}, "component": "CallLog", "method": "Show"}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "onValueChangedCalls": [
      {"target": {"ref": "../Menu"}, "component": "CallLog", "method": "Volume", "argument": "Value"},
      {"target": {"ref": "../Menu"}, "component": "CallLog", "method": "Music", "argument": "Value"}]}]}
  ]})";
  CheckReport report = CheckAssets(root);
  // Paths count from 0: /objects/1 is Play and /objects/2 is Volume. The first call of both lists
  // is correct and gives no line. An unknown name is reported at "method", a mismatch of types at
  // "argument"; Show fails because its entry gives no argument at all.
  EXPECT_EQ(report.errors.Lines(),
            (std::vector<std::string>{
                "scenes/Menu.json: /objects/1/components/0/onClickCalls/1/method: no component "
                "has a method Fly",
                "scenes/Menu.json: /objects/1/components/0/onClickCalls/2/method: CallLog has no "
                "method Jump",
                "scenes/Menu.json: /objects/1/components/0/onClickCalls/3/argument: "
                "CallLog.Show(string) cannot take no arguments",
                "scenes/Menu.json: /objects/2/components/0/onValueChangedCalls/1/argument: "
                "CallLog.Music(bool) cannot take (float)"}));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ember::test
