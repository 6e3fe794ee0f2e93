#pragma once
// Sorting layers: named bands of the drawing order, back to front. Renderers name their layer;
// within a layer `sortingOrder` and then depth decide.
#include <array>
#include <string_view>

namespace ember {

struct SortingLayerInfo {
  int id;
  const char* name;
};

class SortingLayer {
 public:
  // Back to front. Ids are stable; "Default" is 0 like a renderer that names no layer.
  static constexpr std::array<SortingLayerInfo, 5> kLayers{{
      {1, "FarFarAway"},
      {2, "Background"},
      {0, "Default"},
      {3, "Foreground"},
      {4, "Overlay"},
  }};
  static constexpr int kDefaultId = 0;

  // 0 ("Default") for an unknown name.
  static constexpr int NameToID(std::string_view name) {
    for (const auto& l : kLayers)
      if (name == l.name) return l.id;
    return kDefaultId;
  }
  // Empty for an unknown id.
  static constexpr std::string_view IDToName(int id) {
    for (const auto& l : kLayers)
      if (l.id == id) return l.name;
    return {};
  }
  static constexpr bool IsValid(int id) { return !IDToName(id).empty(); }
  // The layer's place back to front (0 is furthest back); unknown ids sort as "Default".
  static constexpr int GetLayerValueFromID(int id) {
    for (std::size_t i = 0; i < kLayers.size(); ++i)
      if (kLayers[i].id == id) return static_cast<int>(i);
    return GetLayerValueFromID(kDefaultId);
  }
};

}  // namespace ember
