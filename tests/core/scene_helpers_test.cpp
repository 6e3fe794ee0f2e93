// Helpers on lists, parts and scene nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/component_extensions.h"
#include "core/list_extensions.h"
#include "core/transform_extensions.h"
#include "core/vector3_extensions.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// Carries no data. Its name matters, though: the error text expected from GetChildComponent
// contains it.
class Marker final : public Behaviour {
  EMBER_COMPONENT(Marker)
};

TEST(ListExtensionsTest, JoinPutsTheSeparatorOnlyBetweenNeighbours) {
  EXPECT_EQ(Join(std::vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(Join(std::vector<std::string>{"a"}, ", "), "a");
  EXPECT_EQ(Join(std::vector<int>{}, ", "), "");
  // Floats are written without padding zeros, so 2 stays "2" beside "1.5".
  EXPECT_EQ(Join(std::vector<float>{1.5f, 2}, "|"), "1.5|2");
  // The optional last argument turns each element into text before the joining, here 1 into "#1".
  EXPECT_EQ(Join(std::vector<int>{1, 2}, "-", [](int i) { return "#" + std::to_string(i); }),
            "#1-#2");
}

TEST(Vector3ExtensionsTest, XyDropsDepth) {
  EXPECT_EQ(xy(Vector3(1, 2, 3)), Vector2(1, 2));
}

class SceneHelpersTest : public ::testing::Test {
 protected:
  GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform());
    return go;
  }

  // Members are built in this order, and the order matters: the objects need a running engine, and
  // each child needs the parent named before it.
  Engine engine;
  GameObject* room = GameObject::Create("Room");
  GameObject* lamp = Child(room, "Lamp");
  GameObject* light = Child(lamp, "Light");
};

TEST_F(SceneHelpersTest, GetPathJoinsNamesFromTheRoot) {
  // The path includes the root's own name, unlike the paths given to GetChildComponent, which
  // start below the transform searched from.
  EXPECT_EQ(GetPath(light->transform()), "Room/Lamp/Light");
  EXPECT_EQ(GetPath(room->transform()), "Room");
}

TEST_F(SceneHelpersTest, SetLayerReachesTheWholeSubtreeOnly) {
  GameObject* switchBox = Child(room, "Switch");
  GameObject* outside = GameObject::Create("Outside");
  // Starts in the middle of the tree, so that a walk going up to the room or sideways to the
  // switch would show as a 9 where 0 is expected.
  SetLayerToThisAndChildren(lamp->transform(), 9);
  EXPECT_EQ(lamp->layer, 9);
  EXPECT_EQ(light->layer, 9);
  EXPECT_EQ(room->layer, 0);
  EXPECT_EQ(switchBox->layer, 0);
  EXPECT_EQ(outside->layer, 0);
  SetLayerToThisAndChildren(room->transform(), 4);  // the shared stack is reusable
  for (GameObject* go : {room, lamp, light, switchBox}) EXPECT_EQ(go->layer, 4) << go->name;
}

TEST_F(SceneHelpersTest, GetChildComponentFindsThePartOnTheChildAtThePath) {
  auto* marker = light->AddComponent<Marker>();
  LogCapture log;
  // Compares the pointer itself: the part returned must be the one on the light, not just some
  // Marker.
  EXPECT_EQ(GetChildComponent<Marker>(room->transform(), "Lamp/Light"), marker);
  EXPECT_TRUE(log.lines().empty());
}

// There are two ways to fail, each with its own message: no child at the path, or a child without
// the component. Ignoring errors silences both, and the result is null in all four cases.
TEST_F(SceneHelpersTest, GetChildComponentReportsWhatIsMissingUnlessToldNotTo) {
  struct Case {
    const char* path;
    bool ignoreErrors;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"Lamp/Bulb", false, {"Could not find (Lamp/Bulb) in Room"}},
      {"Lamp/Light",
       false,
       {"Could not find component (Marker) on child (Lamp/Light) of parent Room"}},
      {"Lamp/Bulb", true, {}},
      {"Lamp/Light", true, {}},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the errors of one case out of the next.
    LogCapture log;
    EXPECT_EQ(GetChildComponent<Marker>(room->transform(), c.path, c.ignoreErrors), nullptr);
    EXPECT_EQ(log.lines(LogLevel::Error), c.errors) << c.path;
  }
}

TEST_F(SceneHelpersTest, SetActiveIfNeededComparesTheObjectsOwnFlag) {
  room->SetActive(false);
  SetActiveIfNeeded(*light, true);  // own flag already on under an inactive parent
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(light->activeInHierarchy());
  SetActiveIfNeeded(*light, false);  // differs from the own flag, though already inactive
  EXPECT_FALSE(light->activeSelf());
  auto* marker = lamp->AddComponent<Marker>();
  // Given a component, the helper switches the object that the component sits on.
  SetActiveIfNeeded(*marker, false);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(SceneHelpersTest, GetOrAddComponentAddsOnlyWhenMissing) {
  auto* added = GetOrAddComponent<Marker>(lamp->transform());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->gameObject(), lamp);
  // The second call must hand back the first part; the count below would be 2 if it had added
  // another.
  EXPECT_EQ(GetOrAddComponent<Marker>(lamp->transform()), added);
  EXPECT_EQ(lamp->GetComponents<Marker>().size(), 1u);
}

// The helper works on a type with these two fields, so a plain struct does and no real UI object
// is needed. The starting values differ from the camera's edges, so a change shows.
struct AnchoredRect {
  Vector2 anchorMin{0.2f, 0.1f};
  Vector2 anchorMax{0.7f, 0.6f};
};

TEST_F(SceneHelpersTest, UiRectFitsTheCameraViewportHorizontally) {
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  // The viewport runs from x = 0.1 to 0.1 + 0.8 = 0.9. Its vertical span, 0.3 to 0.8, must not
  // reach the anchors.
  camera->rect = Rect(0.1f, 0.3f, 0.8f, 0.5f);
  AnchoredRect rect;
  SetTransformRectToPlayerCamera(rect, camera);
  // The x values may carry rounding from the addition, so they are compared loosely; the y values
  // are untouched and must match exactly.
  EXPECT_FLOAT_EQ(rect.anchorMin.x, 0.1f);
  EXPECT_FLOAT_EQ(rect.anchorMax.x, 0.9f);
  EXPECT_EQ(rect.anchorMin.y, 0.1f);
  EXPECT_EQ(rect.anchorMax.y, 0.6f);

  AnchoredRect untouched;
  // Without a camera the rectangle keeps its anchors.
  SetTransformRectToPlayerCamera(untouched, nullptr);
  EXPECT_EQ(untouched.anchorMin, Vector2(0.2f, 0.1f));
}

}  // namespace
}  // namespace ember
