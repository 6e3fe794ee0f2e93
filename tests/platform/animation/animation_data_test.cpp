// Clips and controllers as data files: loading them, playing one, and what `ember check`
// reports about names that cannot work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/animation_test_support.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_check.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {
using namespace animtest;
namespace fs = std::filesystem;

// Loads animation clips, controllers and a template from JSON in a scratch folder, then either
// plays them or compares the checker's report line by line. Each test first fills the folder
// through Write or CopyFromGame and only then runs CheckAssets. SetUp points the asset root at the
// folder and TearDown points it away again, because that setting lives outside the fixture and
// would carry over into the next test.
class AnimationData : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name together keep tests that run in parallel processes out of
    // each other's folders.
    root =
        fs::temp_directory_path() / ("ember_anim_" + std::to_string(getpid()) + "_" + info->name());
    // A crashed run can leave a folder of the same name behind, and its files would show up in the
    // report.
    fs::remove_all(root);
    fs::create_directories(root);
    SetAssetRoot(root);
  }
  void TearDown() override {
    SetAssetRoot({});
    fs::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text) {
    fs::path file = root / name;
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // anything reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  void CopyFromGame(const std::string& name) {
    fs::create_directories((root / name).parent_path());
    // Without an overwrite option copy_file throws if the target exists, so a test can copy each
    // name only once.
    fs::copy_file(fs::path(EMBER_SOURCE_DIR) / "assets" / name, root / name);
  }

  Engine engine;
  fs::path root;
};

// The clip and controller are the game's own files, so a change to them that breaks a name or the
// timing fails here. Only the template is made up, to set the update mode from its text name.
TEST_F(AnimationData, TheGamesPulseIsValidAndPlaysFromATemplate) {
  CopyFromGame("animations/Pulse.json");
  CopyFromGame("animators/Pulse.json");
  Write("templates/Button.json", R"({"name": "Button", "components": [
    {"type": "Animator", "controller": {"asset": "animators/Pulse"}, "updateMode": "UnscaledTime"}
  ]})");
  CheckReport report = CheckAssets(root);
  EXPECT_TRUE(report.errors.empty()) << report.errors.Lines().front();

  DataErrors errors;
  std::string whyNot;
  auto* original = AssetCache::Current().Load<GameObject>("templates/Button", errors, whyNot);
  // A load can fail with only whyNot filled in, so the error list is tested before front() is
  // called on it.
  ASSERT_NE(original, nullptr) << whyNot << (errors.empty() ? "" : errors.Lines().front());
  GameObject* button = Instantiate(*original);
  auto* animator = button->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
  engine.RunFrames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  Time::SetTimeScale(0);  // paused: a button still pulses
  animator->SetTrigger("Pulse");
  // The first of the four frames only takes the trigger and shows the pulse at its start, so three
  // frames of time go into the growth.
  engine.RunFrames(4);  // 0.06 s into the pulse: growing
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_GT(button->transform().localScale().x, 1.01f);
  EXPECT_EQ(button->transform().localScale().x, button->transform().localScale().y);
  engine.RunFrames(30);  // past its 0.4 s: back to Idle, at the clip's last pose
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
}

// Curve 0 and event 0 are valid and must add no line; every other entry breaks one rule and gives
// one line. The paths count from zero, so "curves/1" is the second curve. A wrong component ends
// the check of its curve: "Glw" is reported, but not its property as well.
TEST_F(AnimationData, BadNamesInAClipAreReportedWithFileAndPath) {
  Write("animations/Broken.json", R"({"type": "AnimationClip", "fields": {
    "length": 1,
    "curves": [
      {"component": "Glow", "property": "alpha", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glw", "property": "alpha", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glow", "property": "alfa", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glow", "property": "tint", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glow", "property": "tint.w", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glow", "property": "count", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glow", "property": "lit.x", "keys": [{"time": 0, "value": 1}]},
      {"component": "Glow", "property": "fill.amont", "keys": [{"time": 0, "value": 1}]},
      {"component": "GameObject", "property": "visible", "keys": [{"time": 0, "value": 1}]},
      {"component": "Transform", "property": "localPosition.z"}
    ],
    "events": [
      {"time": 0.5, "function": "Ping"},
      {"time": 2, "function": "OnTrigger", "parameter": "late"},
      {"time": 0.5, "function": "Pong"}
    ]}})");
  // Wrong.json is written before Empty.json yet reported after it: the expected lines follow the
  // file names, not the order of writing.
  Write("animations/Wrong.json", R"({"type": "AnimationClip", "fields": {"wrap": "Twice"}})");
  Write("animations/Empty.json", R"({"type": "AnimationClip", "fields": {"length": 0}})");
  CheckReport report = CheckAssets(root);
  EXPECT_EQ(report.errors.Lines(),
            (std::vector<std::string>{
                "animations/Broken.json: /fields/curves/1/component: unknown component type "
                "\"Glw\"",
                "animations/Broken.json: /fields/curves/2/property: Glow has no field \"alfa\"",
                "animations/Broken.json: /fields/curves/3/property: Glow.tint is a Color: name a "
                "channel (.r, .g, .b, .a)",
                "animations/Broken.json: /fields/curves/4/property: Glow.tint has no channel "
                "\"w\" (.r, .g, .b, .a)",
                "animations/Broken.json: /fields/curves/5/property: Glow.count is an int, which "
                "cannot be animated",
                "animations/Broken.json: /fields/curves/6/property: Glow.lit is a bool: it has no "
                "\"x\"",
                "animations/Broken.json: /fields/curves/7/property: Glow.fill has no field "
                "\"amont\"",
                "animations/Broken.json: /fields/curves/8/property: GameObject has only "
                "\"active\", not \"visible\"",
                "animations/Broken.json: /fields/curves/9/keys: has no keys",
                "animations/Broken.json: /fields/events/1/time: lies outside the clip (0 to its "
                "length)",
                "animations/Broken.json: /fields/events/2/function: no component has a method "
                "\"Pong\"",
                "animations/Empty.json: /fields/length: must be more than 0 seconds",
                "animations/Wrong.json: /fields/wrap: expected one of \"Once\", \"Loop\" or "
                "\"ClampForever\", got \"Twice\""}));
}

// State 0 and transition 0 are the valid ones: "Any" is accepted as a source although no state has
// that name. A state without a clip is allowed too, so state 1 is reported for its name and speed
// only.
TEST_F(AnimationData, NamesThatDoNotFitInAControllerAreReported) {
  Write("animations/Blink.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
  Write("animators/Broken.json", R"({"type": "AnimatorController", "fields": {
    "defaultState": "Sleep",
    "triggers": ["Go", "Go"],
    "states": [
      {"name": "Idle", "clip": {"asset": "animations/Blink"}},
      {"name": "Idle", "speed": -1},
      {"name": "Run", "clip": {"asset": "animations/Missing"}}
    ],
    "transitions": [
      {"from": "Any", "to": "Idle", "trigger": "Go"},
      {"from": "Walk", "to": "Fly", "trigger": "Stop"},
      {"from": "Idle", "to": "Idle"}
    ]}})");
  // A well-formed clip in the wrong place: the folder decides which type a file must have.
  Write("animators/NotOne.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
  CheckReport report = CheckAssets(root);
  // The clip that cannot be loaded comes first, ahead of state 1, because references are resolved
  // before the names are compared. After that the order is states, default state, triggers,
  // transitions. Transition 1 shows that one entry can give several lines.
  EXPECT_EQ(report.errors.Lines(),
            (std::vector<std::string>{
                "animators/Broken.json: /fields/states/2/clip/asset: cannot load asset "
                "\"animations/Missing\": no such file",
                "animators/Broken.json: /fields/states/1/name: repeats the state \"Idle\"",
                "animators/Broken.json: /fields/states/1/speed: must not be negative",
                "animators/Broken.json: /fields/defaultState: no state named \"Sleep\"",
                "animators/Broken.json: /fields/triggers/1: repeats the trigger \"Go\"",
                "animators/Broken.json: /fields/transitions/1/from: no state named \"Walk\"",
                "animators/Broken.json: /fields/transitions/1/to: no state named \"Fly\"",
                "animators/Broken.json: /fields/transitions/1/trigger: no trigger named \"Stop\" "
                "in triggers",
                "animators/Broken.json: /fields/transitions/2: needs a trigger or an exit time (it "
                "would fire every frame)",
                "animators/NotOne.json: /type: expected the type \"AnimatorController\" in this "
                "folder"}));
}

}  // namespace
}  // namespace ember
