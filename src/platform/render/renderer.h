#pragma once
// Renderer: what every drawn component shares: its place in the drawing order (sorting layer,
// order in layer), its shadow flags and its material. A renderer that is switched on is in the
// engine's render registry, which is what gets drawn.
#include <string>
#include <string_view>

#include "platform/objects/component.h"
#include "platform/render/material.h"
#include "platform/render/sorting_layer.h"

namespace ember {

// Off: no shadow. On: the object's outline casts one. TwoSided: as On. ShadowsOnly: the object
// is invisible and only its shadow is drawn (extruded shadow meshes).
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
}  // namespace ember
EMBER_ENUM_NAMES(ember::ShadowCastingMode, "Off", "On", "TwoSided", "ShadowsOnly");
namespace ember {

// What a renderer draws, so that the painter picks its drawing without probing types.
enum class RendererKind { Sprite, Mesh, Particles, Text };

class Renderer : public Component {
 public:
  virtual RendererKind kind() const = 0;
  void OnEnable() override;
  void OnDisable() override;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;
  bool receiveShadows = true;
  int sortingOrder = 0;
  Ref<Material> sharedMaterial;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string_view name) {
    sortingLayerName_ = SortingLayer::IDToName(SortingLayer::NameToID(name));
  }
  int sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName_); }
  // An unknown id falls back to "Default".
  void SetSortingLayerID(int id) {
    sortingLayerName_ = SortingLayer::IsValid(id) ? SortingLayer::IDToName(id) : "Default";
  }

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("shadowCastingMode", shadowCastingMode);
    v("receiveShadows", receiveShadows);
    v("sortingLayerName", sortingLayerName_);
    v("sortingOrder", sortingOrder);
    v("sharedMaterial", sharedMaterial);
  }

 private:
  std::string sortingLayerName_ = "Default";
};

}  // namespace ember
