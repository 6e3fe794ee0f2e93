// The by-name method table: lookups with and without case, calls with fitting and unfitting
// arguments, and methods found through a base type.
#include <gtest/gtest.h>

#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/methods.h"

namespace ember {
namespace {

// Each method writes its name and argument to the calls list, so a test can tell which method ran,
// how often and with what value.
class Switchboard : public Behaviour {
  EMBER_COMPONENT(Switchboard)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }
  std::vector<std::string> calls;
  void Ring() { calls.push_back("Ring"); }
  void Say(const std::string& text) { calls.push_back("Say " + text); }
  void SetLevel(int level) { calls.push_back("SetLevel " + std::to_string(level)); }
  // std::to_string prints a float with six decimals, so 0.5 is heard as "SetVolume 0.500000".
  void SetVolume(float volume) { calls.push_back("SetVolume " + std::to_string(volume)); }
  void SetMuted(bool muted) { calls.push_back(std::string("SetMuted ") + (muted ? "1" : "0")); }
  // Overloaded: the data can reach one of them, chosen at registration.
  void Tune() { calls.push_back("Tune"); }
  void Tune(int channel, bool loud) {
    calls.push_back("Tune " + std::to_string(channel) + (loud ? " loud" : " soft"));
  }
  // Differs from Ring only in case: an exact name must still find its own.
  void ring() { calls.push_back("ring"); }
};

// Registers nothing of its own; its calls reach Switchboard's methods.
class ExtensionBoard : public Switchboard {
  EMBER_COMPONENT(ExtensionBoard)
  void Say(const std::string& text) { calls.push_back("Extension says " + text); }
};

}  // namespace

// Listed with the platform's components for this test program (tests/CMakeLists.txt).
void RegisterMethodsTestComponents(ComponentRegistry& registry) {
  registry.Add<Switchboard>();
  registry.Add<ExtensionBoard>();
  // The order matters: Ring is registered before ring, and a lookup of "RING" without case expects
  // the first of the two.
  EMBER_METHOD(Switchboard, Ring);
  EMBER_METHOD(Switchboard, Say);
  EMBER_METHOD(Switchboard, SetLevel);
  EMBER_METHOD(Switchboard, SetVolume);
  EMBER_METHOD(Switchboard, SetMuted);
  EMBER_METHOD(Switchboard, ring);
  // The name alone is ambiguous between the two overloads, so the signature picks one. Tune
  // without arguments gets no entry and cannot be reached by name.
  EMBER_METHOD_AS(Switchboard, Tune, void(int, bool));
  // Say is not virtual, so the entry for Switchboard's Say would run the base version even on an
  // ExtensionBoard. The derived one needs an entry of its own.
  EMBER_METHOD(ExtensionBoard, Say);
}

namespace {

// The program's table, filled by the lists above.
MethodTable& Table() {
  return ComponentRegistry::Shared().methods();
}

TEST(MethodTable, FindsByTypeAndNameWithOrWithoutCase) {
  const MethodInfo* say = Table().Find("Switchboard", "Say");
  ASSERT_NE(say, nullptr);
  EXPECT_EQ(say->Signature(), "Switchboard.Say(string)");
  EXPECT_EQ(Table().Find("Switchboard", "say"), nullptr);
  // The lookup without case returns the very same entry, not a copy, so the pointers are compared.
  EXPECT_EQ(Table().Find("Switchboard", "sAY", true), say);
  EXPECT_EQ(Table().Find("Switchboard", "Hang", true), nullptr);
  EXPECT_EQ(Table().Find("Nobody", "Say", true), nullptr);
  // An exact name wins over one that only differs in case.
  EXPECT_EQ(Table().Find("Switchboard", "ring", true)->name, "ring");
  // Ring and ring both fit when case is ignored. Each exact spelling has to find its own entry,
  // whichever was registered first.
  EXPECT_EQ(Table().Find("Switchboard", "Ring", true)->name, "Ring");
  EXPECT_EQ(Table().Find("Switchboard", "RING", true)->name, "Ring");  // first registered
  EXPECT_FALSE(Table().Register(*say));                                // once per type and name
}

// One call by name and its outcome. When heard is set the call must succeed and error is not
// compared; when heard is null, error is the full text of the refusal. The label becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct CallCase {
  const char* label;
  const char* name;
  std::vector<MethodArg> args;
  bool ignoreCase;
  const char* heard;  // null: refused
  const char* error;
};

class MethodCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(MethodCalls, CallOrRefuse) {
  Engine engine;
  auto* board = GameObject::Create("Board")->AddComponent<Switchboard>();
  const CallCase& c = GetParam();
  // Capturing starts after the board is built, right before the call, so the lines checked below
  // come from the call itself.
  LogCapture log;
  std::string error;
  bool called = Table().Invoke(*board, c.name, c.args, c.ignoreCase, &error);
  if (c.heard) {
    EXPECT_TRUE(called) << error;
    // The whole list is compared, so a second call or a call to another method fails as well.
    EXPECT_EQ(board->calls, std::vector<std::string>{c.heard});
    EXPECT_TRUE(log.lines().empty());
  } else {
    EXPECT_FALSE(called);
    EXPECT_TRUE(board->calls.empty());
    EXPECT_EQ(error, c.error);
    // The warning wraps the same text that error receives. For UnknownName it reads "Could not
    // call method: Switchboard has no method Hang on Board".
    EXPECT_EQ(
        log.lines(LogLevel::Warning),
        std::vector<std::string>{"Could not call method: " + std::string(c.error) + " on Board"});
  }
}

// Arguments must fit in number and kind, with one conversion shown: an int is taken for a float,
// so 2 becomes 2.000000. The reverse is refused, since 2.5 for an int would lose its fraction, and
// the text "3" is not parsed into a number.
INSTANTIATE_TEST_SUITE_P(
    ByName, MethodCalls,
    ::testing::Values(
        CallCase{"NoArgument", "Ring", {}, false, "Ring", ""},
        CallCase{"Text", "Say", {std::string("hej")}, false, "Say hej", ""},
        CallCase{"TextIgnoringCase", "SAY", {std::string("hej")}, true, "Say hej", ""},
        CallCase{"Int", "SetLevel", {3}, false, "SetLevel 3", ""},
        CallCase{"Float", "SetVolume", {0.5f}, false, "SetVolume 0.500000", ""},
        CallCase{"IntForFloat", "SetVolume", {2}, false, "SetVolume 2.000000", ""},
        CallCase{"Bool", "SetMuted", {true}, false, "SetMuted 1", ""},
        CallCase{"ChosenOverload", "Tune", {4, false}, false, "Tune 4 soft", ""},
        CallCase{"OtherOverload",
                 "Tune",
                 {},
                 false,
                 nullptr,
                 "Switchboard.Tune(int, bool) cannot take no arguments"},
        CallCase{"CaseMattersByDefault",
                 "say",
                 {std::string("hej")},
                 false,
                 nullptr,
                 "Switchboard has no method say"},
        CallCase{"UnknownName", "Hang", {}, true, nullptr, "Switchboard has no method Hang"},
        CallCase{"MissingArgument",
                 "Say",
                 {},
                 false,
                 nullptr,
                 "Switchboard.Say(string) cannot take no arguments"},
        CallCase{
            "ExtraArgument", "Ring", {1}, false, nullptr, "Switchboard.Ring() cannot take (int)"},
        CallCase{"WrongKind",
                 "SetLevel",
                 {std::string("3")},
                 false,
                 nullptr,
                 "Switchboard.SetLevel(int) cannot take (string)"},
        CallCase{"FloatForInt",
                 "SetLevel",
                 {2.5f},
                 false,
                 nullptr,
                 "Switchboard.SetLevel(int) cannot take (float)"},
        CallCase{"TwoArguments",
                 "Say",
                 {std::string("a"), std::string("b")},
                 false,
                 nullptr,
                 "Switchboard.Say(string) cannot take (string, string)"}),
    [](const auto& info) { return std::string(info.param.label); });

// A call on a component starts at its own type and goes on to the base. Here ring and SetLevel
// come from Switchboard, while Say is found on ExtensionBoard first and hides the base's entry.
TEST(MethodTable, ADerivedComponentReachesItsBaseMethodsAndPrefersItsOwn) {
  Engine engine;
  auto* board = GameObject::Create("Extension")->AddComponent<ExtensionBoard>();
  EXPECT_TRUE(Table().Invoke(*board, "ring", {}, false));
  EXPECT_TRUE(Table().Invoke(*board, "setlevel", {7}, true));
  EXPECT_TRUE(Table().Invoke(*board, "Say", {std::string("hallå")}, false));
  EXPECT_EQ(board->calls, (std::vector<std::string>{"ring", "SetLevel 7", "Extension says hallå"}));
  EXPECT_EQ(Table().Find("ExtensionBoard", "Ring"), nullptr);  // by type name: its own only
  // Looking up by component searches the base types too, and typeName tells which type the entry
  // was registered for.
  EXPECT_EQ(Table().Find(*board, "Ring")->typeName, "Switchboard");
}

// Invoke logs a warning when it refuses a call; TryInvoke only fills in the error text. The
// transform is a component with no relation to Switchboard, so Ring must not be found on it even
// with case ignored.
TEST(MethodTable, AnotherComponentTypeIsNotReachedAndTheQuietFormLogsNothing) {
  Engine engine;
  GameObject* go = GameObject::Create("Plain");
  Component& transform = go->transform();
  std::string error;
  LogCapture log;
  EXPECT_FALSE(Table().TryInvoke(transform, "Ring", {}, true, &error));
  EXPECT_EQ(error, "Transform has no method Ring");
  EXPECT_TRUE(log.lines().empty());  // the quiet form leaves the words to its caller
}

}  // namespace
}  // namespace ember
