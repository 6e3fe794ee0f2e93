// Draw order: sorting layer, then order in layer, then depth (further first), then material
// queue, then creation.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/draw_order.h"
#include "platform/render/sprite_renderer.h"

namespace ember {
namespace {

// Tests the draw order at three levels: the comparison of two keys, the sorting of keys made from
// real renderers, and the lookup of sorting layers. In each OrderCase, back must draw before
// front. The renderer test goes from a layer name, order and z through MakeDrawKey and
// SortDrawKeys, then reads the names back through each key's renderer pointer.
struct OrderCase {
  const char* what;
  DrawKey back, front;
};

TEST(DrawOrderTest, EachCriterionDecidesOnlyWhenTheEarlierOnesTie) {
  // Later fields mostly pull the other way, so a criterion checked too early fails the case. In
  // the first, layer 0 beats layer 1 although its order is 50 against -50 and its creation number
  // 9 against 1.
  const OrderCase cases[] = {
      {"layer beats order", {0, 50, 0, 0, 9}, {1, -50, 0, 0, 1}},
      {"order beats depth", {2, 1, -5, 0, 9}, {2, 2, 5, 0, 1}},
      {"further depth first", {2, 1, 3, 0, 9}, {2, 1, 1, 0, 1}},
      {"depth beats queue", {2, 1, 3, 4000, 9}, {2, 1, 1, 1000, 1}},
      {"lower queue first", {2, 1, 1, 1000, 9}, {2, 1, 1, 3000, 1}},
      {"older first among equals", {2, 1, 1, 3000, 1}, {2, 1, 1, 3000, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(DrawsBefore(c.back, c.front)) << c.what;
    EXPECT_FALSE(DrawsBefore(c.front, c.back)) << c.what;
  }
  DrawKey same{1, 1, 1, 1, 1};
  // A key never comes before itself; standard sorts need such a strict ordering.
  EXPECT_FALSE(DrawsBefore(same, same));
}

TEST(DrawOrderTest, RenderersSortByTheirLayerOrderAndDepth) {
  Engine engine;
  auto make = [](const char* name, const char* layer, int order, float z) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    return r;
  };
  SpriteRenderer* flame = make("flame", "Default", 10, 0);
  SpriteRenderer* wall = make("wall", "Background", 0, 5);
  SpriteRenderer* far = make("sky", "FarFarAway", 99, 0);
  SpriteRenderer* deskBack = make("desk back", "Default", 0, 2);
  SpriteRenderer* deskFront = make("desk front", "Default", 0, -1);
  SpriteRenderer* hud = make("label", "Foreground", -5, 0);
  // An unknown layer name falls back to Default, so order 1 puts this between the desk's 0 and the
  // flame's 10.
  SpriteRenderer* unknown = make("typo", "NoSuchLayer", 1, 0);

  std::vector<DrawKey> keys;
  for (SpriteRenderer* r : {flame, wall, far, deskBack, deskFront, hud, unknown})
    keys.push_back(MakeDrawKey(*r));
  SortDrawKeys(keys);
  std::vector<std::string> order;
  for (const DrawKey& k : keys) order.push_back(k.renderer->name());
  // The sky comes first despite order 99 and the label last despite -5, because layers decide
  // first. The desk parts tie on layer and order, so z = 2 draws before z = -1.
  EXPECT_EQ(order, (std::vector<std::string>{"sky", "wall", "desk back", "desk front", "typo",
                                             "flame", "label"}));
  EXPECT_EQ(unknown->sortingLayerName(), "Default");
}

TEST(DrawOrderTest, SortingLayerIdsAndNamesRoundTrip) {
  for (const auto& layer : SortingLayer::kLayers) {
    EXPECT_EQ(SortingLayer::IDToName(SortingLayer::NameToID(layer.name)), layer.name);
  }
  // Layers are ranked by the value looked up from the id, not by the id itself.
  EXPECT_LT(SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("FarFarAway")),
            SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("Background")));
  EXPECT_EQ(SortingLayer::NameToID("nope"), SortingLayer::kDefaultId);
  Engine engine;
  auto* r = GameObject::Create("r")->AddComponent<SpriteRenderer>();
  // No layer has this id, so the renderer reports Default.
  r->SetSortingLayerID(12345);
  EXPECT_EQ(r->sortingLayerName(), "Default");
  r->SetSortingLayerID(SortingLayer::NameToID("Background"));
  EXPECT_EQ(r->sortingLayerName(), "Background");
}

}  // namespace
}  // namespace ember
