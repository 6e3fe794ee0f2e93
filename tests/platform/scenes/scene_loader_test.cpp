// Building objects from scene and template files: the object tree, references by relative path,
// templates, and bad files rejected with the file, the JSON path and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/data/asset_cache.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_test_support.h"
#include "platform/scenes/scene_loader.h"

namespace ember {
namespace {
using testdata::Flyer;
using testdata::Marker;

// Builds scenes straight from text, without a scene file on disk. Build and BuildOk work on the
// current engine and asset cache, so a test must create its Engine before calling them.
class SceneLoader : public testdata::AssetsFolder {
 protected:
  // Parses and builds `text` as the scene file "scenes/Test.json" into a new scene.
  std::vector<GameObject*> Build(const std::string& text, DataErrors& errors) {
    // Text that does not parse returns here, before a scene is created, with its errors copied to
    // the caller. Parse errors and build errors therefore end up in the same list, and a test need
    // not know which stage refused the text.
    ParsedDataFile parsed = ParseDataText(text, "scenes/Test.json");
    if (!parsed.errors.empty()) {
      errors.Append(parsed.errors);
      return {};
    }
    // Tests find this scene again by the name "Test" to check which scene an object landed in.
    SceneId scene = Engine::Current().CreateScene("Test");
    return BuildSceneObjects(parsed.doc, parsed.name, scene, AssetCache::Current(), errors);
  }
  // Errors only mark the test as failed here, and the roots are returned all the same, so a caller
  // that indexes them should first assert their number. The message after << is evaluated only
  // when the check fails, so front() is not called on an empty list.
  std::vector<GameObject*> BuildOk(const std::string& text) {
    DataErrors errors;
    auto roots = Build(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.Lines().front();
    return roots;
  }
};

TEST_F(SceneLoader, BuildsTheObjectTreeWithItsValues) {
  Engine engine;
  auto roots = BuildOk(R"({"objects": [
    {"name": "Level", "tag": "Finish", "layer": 8, "position": [1, 2], "rotation": 90,
     "scale": [2, 3], "children": [
       {"name": "Off", "active": false},
       {"name": "Deep", "position": [0, 0, 4], "components": [{"type": "Marker", "id": 7}]}]},
    {"name": "Camera"}]})");
  ASSERT_EQ(roots.size(), 2u);
  GameObject* level = roots[0];
  EXPECT_EQ(level->tag, "Finish");
  EXPECT_EQ(level->layer, 8);
  // Two numbers in the file fill x and y, and z keeps its neutral value: position [1, 2] becomes
  // (1, 2, 0), while scale [2, 3] becomes (2, 3, 1). A scale with z at 0 would flatten the object.
  EXPECT_EQ(level->transform().localPosition(), Vector3(1, 2, 0));
  EXPECT_EQ(level->transform().localRotation(), 90);
  EXPECT_EQ(level->transform().localScale(), Vector3(2, 3, 1));
  ASSERT_EQ(level->transform().childCount(), 2);
  // An inactive object is still built and keeps its place among the children, so Off is child 0
  // and Deep is child 1, as in the file.
  GameObject* off = level->transform().GetChild(0)->gameObject();
  EXPECT_FALSE(off->activeSelf());
  EXPECT_FALSE(off->activeInHierarchy());
  GameObject* deep = level->transform().GetChild(1)->gameObject();
  ASSERT_NE(deep->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(deep->GetComponent<Marker>()->id, 7);
  // Children are checked as well as roots, since each object records its own scene.
  SceneId scene = engine.FindScene("Test")->id;
  for (GameObject* go : {level, off, deep, roots[1]}) EXPECT_EQ(go->scene(), scene);
}

// Paths start at the object that holds the component. From Player, "../../Camera" climbs to Level,
// then to the level of the roots, and goes down to Camera; "Wing/Tip" goes down through its own
// children; "/Level/Friend" starts at the roots; "." is Player itself and ".." is Level. For a
// root such as Camera, a single ".." already reaches the other roots.
TEST_F(SceneLoader, ReferencesFollowPathsFromTheHoldingObject) {
  Engine engine;
  auto roots = BuildOk(R"({"objects": [
    {"name": "Level", "children": [
      {"name": "Player", "components": [
        {"type": "Flyer", "target": {"ref": "../../Camera"}, "anchor": {"ref": "Wing/Tip"},
         "buddy": {"ref": "/Level/Friend"},
         "route": [{"marker": {"ref": "."}}, {"marker": {"ref": ".."}}]}],
       "children": [{"name": "Wing", "children": [{"name": "Tip"}]}]},
      {"name": "Friend", "components": [{"type": "Marker"}, {"type": "Flyer"}]}]},
    {"name": "Camera", "components": [{"type": "Flyer", "target": {"ref": "../Level"}}]}]})");
  ASSERT_EQ(roots.size(), 2u);
  GameObject* player = roots[0]->transform().Find("Player")->gameObject();
  Flyer* f = player->GetComponent<Flyer>();
  EXPECT_EQ(f->target.Get(), roots[1]);
  // The field's type decides what is taken from the object found: target gets the GameObject,
  // anchor its Transform and buddy its Flyer.
  EXPECT_EQ(f->anchor.Get(), player->transform().Find("Wing/Tip"));
  // Friend lists a Marker before its Flyer, so buddy has to be matched by type and not by position
  // in the component list.
  EXPECT_EQ(f->buddy.Get(),
            roots[0]->transform().Find("Friend")->gameObject()->GetComponent<Flyer>());
  EXPECT_EQ(f->route[0].marker.Get(), player);
  EXPECT_EQ(f->route[1].marker.Get(), roots[0]);
  EXPECT_EQ(roots[1]->GetComponent<Flyer>()->target.Get(), roots[0]);
}

// First points at an object that comes later in the file. Its awake entry already reads
// target=Last, which can only happen if Last was built and the reference filled in before First
// was awakened. Entries have the form name@frame target=name, with "none" for an empty reference.
TEST_F(SceneLoader, EveryObjectExistsBeforeTheFirstAwake) {
  Engine engine;
  BuildOk(R"({"objects": [
    {"name": "First", "components": [{"type": "Flyer", "target": {"ref": "../Last"}}]},
    {"name": "Last", "components": [{"type": "Flyer"}]}]})");
  EXPECT_EQ(Flyer::awakes(),
            (std::vector<std::string>{"First@0 target=Last", "Last@0 target=none"}));
}

// Three fields in two objects name Spark, and all of them must lead to one template object. Spark
// has a Flyer of its own with a target, so if the template were ever awakened, an entry for Spark
// would show up beside those of A and B.
TEST_F(SceneLoader, TemplatesAreBuiltOnceAndNeverRun) {
  Engine engine;
  Write("templates/Spark.json",
        R"({"name": "Spark", "components": [{"type": "Flyer", "target": {"ref": "Glow"}}],
            "children": [{"name": "Glow"}]})");
  auto roots = BuildOk(R"({"objects": [
    {"name": "A", "components": [{"type": "Flyer", "spawn": {"template": "Spark"}}]},
    {"name": "B", "components": [{"type": "Flyer", "spawn": {"template": "Spark"},
                                  "buddy": {"template": "Spark"}}]}]})");
  GameObject* spark = roots[0]->GetComponent<Flyer>()->spawn.Get();
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->isTemplate());
  EXPECT_EQ(roots[1]->GetComponent<Flyer>()->spawn.Get(), spark);  // cached
  // buddy is a reference to a Flyer, so {"template": "Spark"} gives the component on the template
  // and not its object.
  EXPECT_EQ(roots[1]->GetComponent<Flyer>()->buddy.Get(), spark->GetComponent<Flyer>());
  // Frames are run so that an awake put off to a later frame would be seen too.
  engine.RunFrames(2);
  EXPECT_EQ(Flyer::awakes(), (std::vector<std::string>{"A@0 target=none", "B@0 target=none"}));
}

// Spark holds one reference into its own tree (target, to Glow) and one to another template
// (spawn, to Ember). Copying has to redirect the first to the copy's Glow and leave the second
// alone; otherwise a copy would act on the template's child, or on an Ember of its own.
TEST_F(SceneLoader, InstantiatedTemplatesPointInsideTheirOwnCopy) {
  Engine engine;
  Write("templates/Spark.json",
        R"({"name": "Spark", "components": [{"type": "Flyer", "target": {"ref": "Glow"},
                                             "spawn": {"template": "Ember"}}],
            "children": [{"name": "Glow"}]})");
  Write("templates/Ember.json", R"({"name": "Ember"})");
  DataErrors errors;
  std::string whyNot;
  // On failure, errors holds what is wrong inside files and whyNot the reason this load gave
  // nothing, so whyNot is what the assertion prints.
  auto* spark = AssetCache::Current().Load<GameObject>("templates/Spark", errors, whyNot);
  ASSERT_NE(spark, nullptr) << whyNot;
  GameObject* copy = Instantiate(*spark);
  Flyer* f = copy->GetComponent<Flyer>();
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(f->target.Get(), copy->transform().Find("Glow")->gameObject());
  EXPECT_NE(f->target.Get(), spark->GetComponent<Flyer>()->target.Get());
  EXPECT_EQ(f->spawn.Get(), spark->GetComponent<Flyer>()->spawn.Get());  // outside: unchanged
  // The copy was awakened during Instantiate, as no frame has run, and its target was already
  // redirected by then. The template adds no entry.
  EXPECT_EQ(Flyer::awakes(), (std::vector<std::string>{"Spark(Clone)@0 target=Glow"}));
}

// An entry with "template" starts as a copy of Crate and then takes the keys written in the scene.
// For Box, name and position are replaced, layer 3 is kept, and the Flyer is merged field by
// field: Lift goes from 2 to 7 while lives stays 9. Marker and Label, which Crate does not have,
// are added.
TEST_F(SceneLoader, ATemplateCopyInASceneTakesTheChangesWrittenThere) {
  Engine engine;
  Write("templates/Crate.json",
        R"({"name": "Crate", "layer": 3, "position": [5, 5],
            "components": [{"type": "Flyer", "Lift": 2, "lives": 9, "target": {"ref": "Lid"}}],
            "children": [{"name": "Lid"}]})");
  auto roots = BuildOk(R"({"objects": [
    {"template": "Crate", "name": "Box", "position": [1, 0],
     "components": [{"type": "Flyer", "Lift": 7}, {"type": "Marker", "id": 4}],
     "children": [{"name": "Label"}]},
    {"template": "Crate"},
    {"name": "Watcher", "components": [{"type": "Flyer", "target": {"ref": "../Box/Lid"}}]}]})");
  ASSERT_EQ(roots.size(), 3u);
  GameObject* box = roots[0];
  SceneId scene = engine.FindScene("Test")->id;
  EXPECT_EQ(box->name, "Box");
  EXPECT_EQ(box->scene(), scene);
  EXPECT_EQ(box->layer, 3);                                       // kept
  EXPECT_EQ(box->transform().localPosition(), Vector3(1, 0, 0));  // replaced
  Flyer* f = box->GetComponent<Flyer>();
  EXPECT_EQ(f->Lift, 7);
  EXPECT_EQ(f->lives, 9);
  GameObject* lid = box->transform().Find("Lid")->gameObject();
  EXPECT_EQ(lid->scene(), scene);
  // The name of the child is the same in the copy and the template, so only comparing pointers
  // shows which Lid is meant.
  EXPECT_EQ(f->target.Get(), lid);  // its own lid, not the template's
  EXPECT_EQ(box->GetComponent<Marker>()->id, 4);
  EXPECT_NE(box->transform().Find("Label"), nullptr);
  // The second entry gives no name and keeps the template's, without the "(Clone)" that
  // Instantiate adds.
  EXPECT_EQ(roots[1]->name, "Crate");
  EXPECT_EQ(roots[1]->GetComponent<Flyer>()->Lift, 2);
  // Lid is written only in the template file, yet Watcher finds it at "../Box/Lid". References in
  // a scene are therefore looked up in the finished tree, after the templates have been copied in.
  EXPECT_EQ(roots[2]->GetComponent<Flyer>()->target.Get(), lid);
  // The first entry says Box and not Crate, so the changes from the scene are in place before the
  // copy is awakened. The template itself is missing from the list.
  EXPECT_EQ(Flyer::awakes(), (std::vector<std::string>{"Box@0 target=Lid", "Crate@0 target=Lid",
                                                       "Watcher@0 target=Lid"}));
  engine.RunFrames(1);
  // The cached template must come out untouched, or each later copy would inherit Box's changes.
  // It still has Lift 2, position (5, 5, 0) and one child, Lid; Label went to Box alone.
  DataErrors errors;
  std::string whyNot;
  GameObject* original = AssetCache::Current().Load<GameObject>("templates/Crate", errors, whyNot);
  EXPECT_EQ(original->GetComponent<Flyer>()->Lift, 2);
  EXPECT_EQ(original->transform().localPosition(), Vector3(5, 5, 0));
  EXPECT_EQ(original->transform().childCount(), 1);
}

// One row: a scene text that must be refused, and the last error line it must produce, compared in
// full.
struct BadFile {
  const char* text;
  const char* error;
};

// Adds the row as a parameter to the fixture, so the rows use the same Build as the other tests.
class SceneLoaderBadFile : public SceneLoader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneLoaderBadFile, IsRejectedNamingFilePathAndExpectation) {
  Engine engine;
  // The rows refer to these two: Crate loads but has no components, and Broken fails because layer
  // 99 is above the highest layer, 31. Rows that need a missing template use the name Barrel.
  Write("templates/Crate.json", R"({"name": "Crate"})");
  Write("templates/Broken.json", R"({"name": "Broken", "layer": 99})");
  // Taken before Build, so that objects the engine already has are not counted against the bad
  // scene.
  std::size_t objectsBefore = engine.objects().size();
  DataErrors errors;
  auto roots = Build(GetParam().text, errors);
  EXPECT_TRUE(roots.empty());
  ASSERT_FALSE(errors.empty());
  // The last line is compared because others may come before it. When a scene uses Broken, the
  // template's own error is reported first and the scene's "it has errors" line follows. In the
  // row with 1e39 in both rotation and scale, only the line about scale is checked.
  EXPECT_EQ(errors.Lines().back(), GetParam().error);
  // Nothing of a bad scene stays behind (loaded templates may).
  std::size_t sceneObjects = 0;
  // Templates loaded on the way are left out of the count, because they belong to the cache and
  // can outlive the scene that asked for them.
  for (auto& go : engine.objects()) sceneObjects += go->isTemplate() ? 0 : 1;
  EXPECT_EQ(sceneObjects, objectsBefore);
  // Holds even for rows where a good component stands before the bad one, so no component is
  // awakened until the whole file has been accepted.
  EXPECT_TRUE(Flyer::awakes().empty());
}

// The path in each message leads to the smallest part that can be blamed: the key itself for a bad
// value or an unknown field, the enclosing object when a key is missing, and the "ref" or
// "template" inside a reference. In the first row the text is 26 characters long and stops after a
// comma, so the parser complains at column 27, one past the end. The rows "../Camera" and "../.."
// differ by one step: from root A the first looks among the roots, the second leaves them.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderBadFile,
    ::testing::Values(
        BadFile{R"({"objects": [{"name": "A",)",
                "scenes/Test.json: /objects/0: not valid JSON: parse error at line 1, column 27: "
                "syntax error while parsing object key - unexpected end of input; expected string "
                "literal"},
        BadFile{R"([])",
                "scenes/Test.json: expected a scene {\"objects\": [...]}, got an empty list"},
        BadFile{R"({"objects": [{"name": "A"}], "extra": 1})",
                "scenes/Test.json: /extra: unknown key"},
        BadFile{R"({"objects": [{"tag": "A"}]})",
                "scenes/Test.json: /objects/0: expected a \"name\""},
        BadFile{R"({"objects": [{"name": "A/B"}]})",
                "scenes/Test.json: /objects/0/name: expected a non-empty name without '/', got "
                "\"A/B\""},
        BadFile{R"({"objects": [{"name": "A", "layer": 32}]})",
                "scenes/Test.json: /objects/0/layer: expected a layer from 0 to 31, got 32"},
        BadFile{R"({"objects": [{"name": "A", "colour": 1}]})",
                "scenes/Test.json: /objects/0/colour: unknown field"},
        BadFile{R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Lift"}]}]})",
                "scenes/Test.json: /objects/1/components/0/type: unknown component type \"Lift\""},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
                "scenes/Test.json: /objects/0/components/0/type: the Transform comes with every "
                "object: set \"position\", \"rotation\" and \"scale\""},
        BadFile{R"({"objects": [{"name": "A", "components": [{"Lift": 2}]}]})",
                "scenes/Test.json: /objects/0/components/0: expected a component type name"},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Flyer", "Lfit": 2}]}]})",
                "scenes/Test.json: /objects/0/components/0/Lfit: unknown field"},
        BadFile{R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
                  {"type": "Marker"}, {"type": "Flyer", "Lift": "high"}]}]}]})",
                "scenes/Test.json: /objects/0/children/0/components/1/Lift: expected a number, "
                "got \"high\""},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "target": {"ref": "../Camera"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/target/ref: reference \"../Camera\": no "
                "root object named \"Camera\""},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "target": {"ref": "Wing"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/target/ref: reference \"Wing\": \"A\" "
                "has no child named \"Wing\""},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "target": {"ref": "../.."}}]}]})",
                "scenes/Test.json: /objects/0/components/0/target/ref: reference \"../..\" climbs "
                "above the file's root objects"},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "buddy": {"ref": "../B"}}]}, {"name": "B"}]})",
                "scenes/Test.json: /objects/0/components/0/buddy/ref: reference \"../B\" has no "
                "testdata::Flyer"},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "target": "Camera"}]}]})",
                "scenes/Test.json: /objects/0/components/0/target: expected null, {\"ref\": path}, "
                "{\"template\": name}, {\"resource\": name} or {\"asset\": name}, got \"Camera\""},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "spawn": {"template": "Barrel"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/spawn/template: cannot load template "
                "\"Barrel\": no such file"},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "spawn": {"template": "Broken"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/spawn/template: cannot load template "
                "\"Broken\": it has errors"},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "buddy": {"template": "Crate"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/buddy/template: template \"Crate\" has "
                "no testdata::Flyer"},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "spawn": {"template": "../../etc/passwd"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/spawn/template: template "
                "\"../../etc/passwd\": \"../../etc/passwd\" leaves the assets folder"},
        BadFile{R"({"objects": [{"template": "Barrel", "position": [0, 0]}]})",
                "scenes/Test.json: /objects/0/template: cannot load template \"Barrel\": no "
                "such file"},
        BadFile{
            R"({"objects": [{"template": "Crate", "components": [{"type": "Flyer", "Lfit": 1}]}]})",
            "scenes/Test.json: /objects/0/components/0/Lfit: unknown field"},
        BadFile{R"({"objects": [{"template": "../../Crate"}]})",
                "scenes/Test.json: /objects/0/template: cannot load template \"../../Crate\": "
                "\"../../Crate\" leaves the assets folder"},
        BadFile{R"({"objects": [{"name": "A", "components": [
                  {"type": "Flyer", "spawn": {"resource": "/etc/passwd"}}]}]})",
                "scenes/Test.json: /objects/0/components/0/spawn/resource: resource "
                "\"/etc/passwd\": \"/etc/passwd\" is absolute; asset names are relative to the "
                "assets folder"}));

// Numbers no double holds end the reading of the file; those a float does not hold are refused
// where they stand. Either way the error names the place.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SceneLoaderBadFile,
    ::testing::Values(
        BadFile{R"({"objects": [{"name": "A", "position": [1, 1e400]}]})",
                "scenes/Test.json: /objects/0/position/1: the number 1e400 is too large to read"},
        BadFile{
            R"({"objects": [{"name": "A", "components": [{"type": "Flyer", "Lift": -1e400}]}]})",
            "scenes/Test.json: /objects/0/components/0/Lift: the number -1e400 is too large "
            "to read"},
        BadFile{R"({"objects": [{"name": "A", "layer": 1e400}]})",
                "scenes/Test.json: /objects/0/layer: the number 1e400 is too large to read"},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Flyer", "Lift": 1e308}]}]})",
                "scenes/Test.json: /objects/0/components/0/Lift: expected a number from -3.4e38 "
                "to 3.4e38, got 1e+308"},
        BadFile{R"({"objects": [{"name": "A", "rotation": 1e39, "scale": [1, 1e39]}]})",
                "scenes/Test.json: /objects/0/scale/1: expected a number from -3.4e38 to "
                "3.4e38, got 1e+39"},
        BadFile{R"({"objects": [{"name": "A", "layer": 99999999999}]})",
                "scenes/Test.json: /objects/0/layer: expected an integer that fits in 32 bits, "
                "got 99999999999"}));

// Two fields use the same broken template. Its own error appears once, while each use adds a line
// of its own, so that every place to correct is named. The line for target comes before the one
// for spawn although the text writes spawn first: the order of errors does not follow the order of
// the keys.
TEST_F(SceneLoader, ABrokenTemplateReportsItsOwnFileOnce) {
  Engine engine;
  Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  DataErrors errors;
  Build(R"({"objects": [{"name": "A", "components": [
           {"type": "Flyer", "spawn": {"template": "Broken"}, "target": {"template": "Broken"}}]}]})",
        errors);
  EXPECT_EQ(errors.Lines(),
            (std::vector<std::string>{
                "templates/Broken.json: /components/0/type: unknown component type \"Nope\"",
                "scenes/Test.json: /objects/0/components/0/target/template: cannot load template "
                "\"Broken\": it has errors",
                "scenes/Test.json: /objects/0/components/0/spawn/template: cannot load template "
                "\"Broken\": it has errors"}));
}

// While Loop is being built, its own spawn field asks for Loop again. The inner request has to be
// answered with an error, since building it would start the same work without end. That error then
// fails the outer load, which returns null, and a single line is reported.
TEST_F(SceneLoader, ATemplateThatContainsItselfIsAnError) {
  Engine engine;
  Write("templates/Loop.json",
        R"({"name": "Loop", "components": [{"type": "Flyer", "spawn": {"template": "Loop"}}]})");
  DataErrors errors;
  std::string whyNot;
  EXPECT_EQ(AssetCache::Current().Load<GameObject>("templates/Loop", errors, whyNot), nullptr);
  EXPECT_EQ(errors.Lines(), (std::vector<std::string>{
                                "templates/Loop.json: /components/0/spawn/template: cannot load "
                                "template \"Loop\": it refers to itself"}));
}

}  // namespace
}  // namespace ember

namespace ember {
namespace {

// Refuses a value it cannot hold while its fields are read, as a dictionary with uneven lists does.
class Picky : public Behaviour {
  EMBER_COMPONENT(Picky)
  int count = 0;
  template <class V>
  void Fields(V& v) {
    // The base class visits its fields first, so those are handled as for any other behaviour.
    Behaviour::Fields(v);
    v("count", count);
    // The check has to follow the visit, because count receives the file's value only there.
    // Before it, count is still 0 and would pass.
    if (count < 0) throw std::invalid_argument("count must not be negative");
  }
};

TEST_F(SceneLoader, AComponentThatRefusesItsValuesIsADataErrorNotACrash) {
  Engine engine;
  // The type must be registered before Build; otherwise the scene would be refused for an unknown
  // component type and Fields would not run.
  ComponentRegistry::Shared().Add<Picky>();
  ASSERT_NE(ComponentRegistry::Shared().Find(Picky::kTypeName), nullptr);
  DataErrors errors;
  auto roots = Build(
      R"({"objects": [{"name": "A", "components": [{"type": "Picky", "count": -1}]}]})", errors);
  EXPECT_TRUE(roots.empty());
  ASSERT_EQ(errors.size(), 1u);
  // The path ends at the component and not at /count, because the exception carries only its text.
  // That text follows the path word for word.
  EXPECT_EQ(errors.Lines().front(),
            "scenes/Test.json: /objects/0/components/0: count must not be negative");
}

}  // namespace
}  // namespace ember
