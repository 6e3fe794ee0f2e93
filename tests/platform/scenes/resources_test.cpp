// Resources::Load by name and type from assets/resources/: templates, components on them, data
// assets, and names that cannot be loaded.
#include <gtest/gtest.h>

#include "platform/data/data_test_support.h"
#include "platform/engine/debug.h"
#include "platform/scenes/resources.h"

namespace ember {
namespace {
using testdata::Flyer;
using testdata::Style;

// Title's prefab names FireWall, so loading the data asset also pulls in the template.
class ResourcesLoad : public testdata::AssetsFolder {
 protected:
  void SetUp() override {
    AssetsFolder::SetUp();
    Write("resources/FireWall.json",
          R"({"name": "FireWall", "components": [{"type": "Flyer", "Lift": 4}]})");
    Write("resources/Title.json",
          R"({"type": "Style", "fields": {"Size": 48, "prefab": {"resource": "FireWall"}}})");
  }
};

// Load<GameObject> and Load<Flyer> work on one stored template: the second GameObject load gives
// the same pointer, and the Flyer returned is the component sitting on that very object.
TEST_F(ResourcesLoad, ATemplateByNameIsLoadedOnceAsATemplate) {
  Engine engine;
  GameObject* wall = Resources::Load<GameObject>("FireWall");
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->isTemplate());
  EXPECT_EQ(wall->name, "FireWall");
  EXPECT_EQ(Resources::Load<GameObject>("FireWall"), wall);
  Flyer* flyer = Resources::Load<Flyer>("FireWall");
  ASSERT_NE(flyer, nullptr);
  EXPECT_EQ(flyer->gameObject(), wall);
  EXPECT_EQ(flyer->Lift, 4);
  // A template's components carry their values (Lift is 4) but are not awakened, so the list stays
  // empty.
  EXPECT_TRUE(Flyer::awakes().empty());
}

TEST_F(ResourcesLoad, ADataAssetComesWithItsFieldsAndReferences) {
  Engine engine;
  Style* title = Resources::Load<Style>("Title");
  ASSERT_NE(title, nullptr);
  // Title.json holds no "name" key, so the name comes from the resource name. It also leaves out
  // LineSpacing, so the 1 below is the value the field has when the file says nothing.
  EXPECT_EQ(title->name, "Title");
  EXPECT_EQ(title->Size, 48);
  EXPECT_EQ(title->LineSpacing, 1);
  EXPECT_EQ(title->prefab.Get(), Resources::Load<GameObject>("FireWall"));
  EXPECT_EQ(Resources::Load<Style>("Title"), title);
}

TEST_F(ResourcesLoad, ANameThatCannotBeLoadedWarnsAndGivesNothing) {
  Engine engine;
  Write("resources/Bad.json",
        R"({"name": "Bad", "components": [{"type": "Flyer", "lives": "x"}]})");
  // Capturing starts just before the four loads, so the lines are theirs alone, in call order.
  // Missing and the path outside the folder give one line with the reason in brackets; Bad and
  // FireWall add a second line with the file's own error, which makes six.
  LogCapture log;
  EXPECT_EQ(Resources::Load<GameObject>("Missing"), nullptr);
  EXPECT_EQ(Resources::Load<GameObject>("../../outside"), nullptr);
  EXPECT_EQ(Resources::Load<GameObject>("Bad"), nullptr);
  EXPECT_EQ(Resources::Load<Style>("FireWall"), nullptr);  // a template, not a data asset
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{
          "Could not load resource: Missing (no such file)",
          "Could not load resource: ../../outside (\"../../outside\" leaves "
          "the assets folder)",
          "Could not load resource: Bad (it has errors)",
          "resources/Bad.json: /components/0/lives: expected an integer, "
          "got \"x\"",
          "Could not load resource: FireWall (it has errors)",
          "resources/FireWall.json: expected a data asset {\"type\": ..., \"fields\": {...}}, "
          "got a template"}));
}

}  // namespace
}  // namespace ember
