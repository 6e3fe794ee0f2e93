#pragma once
// Components, a data asset and an assets-folder fixture shared by the data loading tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/data_asset.h"
#include "platform/engine/engine.h"

namespace ember::testdata {
enum class Speed { Normal, Fast, Slow };
}  // namespace ember::testdata
EMBER_ENUM_NAMES(ember::testdata::Speed, "Normal", "Fast", "Slow");

namespace ember::testdata {

struct Waypoint {
  Vector2 at;
  float wait = 0;
  Ref<GameObject> marker;
  template <class V>
  void Fields(V& v) {
    v("at", at);
    v("wait", wait);
    v("marker", marker);
  }
};

// A component with one field of every kind the visitor knows.
class Flyer : public Behaviour {
  EMBER_COMPONENT(Flyer)
  bool boosting = false;
  int lives = 3;
  float Lift = 1.5f;
  std::string label = "flame";
  Vector2 offset{};
  Vector3 home{};
  Color tint{};
  Speed speed = Speed::Normal;
  std::vector<int> scores;
  std::vector<Waypoint> route;
  Waypoint start;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<Flyer> buddy;
  Ref<GameObject> spawn;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("boosting", boosting);
    v("lives", lives);
    v("Lift", Lift);
    v("label", label);
    v("offset", offset);
    v("home", home);
    v("tint", tint);
    v("speed", speed);
    v("scores", scores);
    v("route", route);
    v("start", start);
    v("target", target);
    v("anchor", anchor);
    v("buddy", buddy);
    v("spawn", spawn);
  }

  // What each Awake saw: "name@frame target=..." so tests can tell when and in what order.
  static std::vector<std::string>& awakes();
  void Awake() override;
};

class Marker : public Component {
  EMBER_COMPONENT(Marker)
  int id = 0;
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("id", id);
  }
};

class Style : public DataAsset {
  EMBER_DATA_ASSET(Style)
  int Size = 12;
  float LineSpacing = 1;
  Ref<GameObject> prefab;
  template <class V>
  void Fields(V& v) {
    v("Size", Size);
    v("LineSpacing", LineSpacing);
    v("prefab", prefab);
  }
};

// A fresh assets folder for each test, used as the asset root while the test runs.
class AssetsFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `text` to `name` inside the folder (folders made as needed).
  void Write(const std::string& name, const std::string& text);
  std::filesystem::path root;
};

}  // namespace ember::testdata
