/*
 * Flattens the active UI objects under the root canvases into a list of nodes with surface
 * rectangles and inherited group state. Build starts one walk per root canvas, and Visit recurses,
 * handing down the layout rectangle, the scale mapping and the parent's node. Layout stays in
 * unscaled canvas units; scales and the flip to y down are applied when a node's rectangle is
 * written. Build must run again after a change, and doing so invalidates pointers returned by
 * Find.
 */
#include "platform/controls/ui_layout.h"

#include <cmath>

#include "platform/controls/canvas.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/image.h"
#include "platform/controls/rect_transform.h"
#include "platform/controls/ui_registry.h"
#include "platform/objects/game_object.h"
#include "platform/render/text.h"

namespace ember {

void UiLayout::Build(int surfaceWidth, int surfaceHeight) {
  nodes_.clear();
  UiRegistry* registry = UiRegistry::Existing();
  if (!registry) return;
  surfaceHeight_ = static_cast<float>(surfaceHeight > 0 ? surfaceHeight : 1);
  for (Canvas* canvas : registry->canvases()) {
    GameObject* go = canvas->gameObject();
    if (!canvas->isActiveAndEnabled() || go->destroyPending() || go->isTemplate() ||
        !canvas->isRootCanvas())
      continue;
    canvasScale_ = canvas->ScaleFactorFor(surfaceWidth, surfaceHeight);
    Rect root = canvas->RectFor(surfaceWidth, surfaceHeight);
    UiNode top;
    top.canvas = canvas;
    top.canvasScale = canvasScale_;
    Visit(*go, root, Mapping{}, top);
  }
}

void UiLayout::Visit(GameObject& object, const Rect& parentRect, const Mapping& parentMap,
                     const UiNode& parentNode) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!object.activeSelf() || object.destroyPending()) return;
  // One look at the components (these types are final: the name tells the type), cheaper
  // than a search per type, and the painter takes its image and text from the node.
  RectTransform* rt = nullptr;
  Canvas* own = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  // This buffer is shared by the recursive calls, so it must be fully read before the children are
  // visited.
  components_.clear();
  object.GetComponents<Component>(components_);
  for (Component* c : components_) {
    std::string_view type = c->TypeName();
    if (!rt && type == RectTransform::kTypeName)
      rt = static_cast<RectTransform*>(c);
    else if (!own && type == Canvas::kTypeName)
      own = static_cast<Canvas*>(c);
    else if (!group && type == CanvasGroup::kTypeName)
      group = static_cast<CanvasGroup*>(c);
    else if (!image && type == Image::kTypeName)
      image = static_cast<Image*>(c);
    else if (!text && type == Text::kTypeName)
      text = static_cast<Text*>(c);
  }
  // A nested canvas has a parent node with an object, so it is laid out like an ordinary element.
  bool root = own && parentNode.object == nullptr;
  Rect local = root || !rt ? parentRect : rt->LayoutIn(parentRect);

  // The local scale works about the pivot, in the parent's units.
  Mapping map = parentMap;
  if (!root) {
    Vector3 scale = object.transform().localScale();
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    float px = local.x + local.width * pivot.x, py = local.y + local.height * pivot.y;
    // p -> parent(px + (p - px) * scale)
    map.ox = parentMap.ox + parentMap.sx * (px - px * scale.x);
    map.oy = parentMap.oy + parentMap.sy * (py - py * scale.y);
    map.sx = parentMap.sx * scale.x;
    map.sy = parentMap.sy * scale.y;
  }
  float x0 = map.ox + map.sx * local.x, x1 = map.ox + map.sx * local.xMax();
  float y0 = map.oy + map.sy * local.y, y1 = map.oy + map.sy * local.yMax();
  UiNode node = parentNode;
  node.object = &object;
  // A negative scale swaps the edges, hence fmin, fmax and fabs. The top edge is measured down
  // from the surface height: at height 600 and canvas scale 2, an upper edge at 100 gives y = 400.
  node.rect = {std::fmin(x0, x1) * canvasScale_, surfaceHeight_ - std::fmax(y0, y1) * canvasScale_,
               std::fabs(x1 - x0) * canvasScale_, std::fabs(y1 - y0) * canvasScale_};
  node.pixelsPerUnit = canvasScale_ * std::fabs(map.sy);
  node.image = image;
  node.text = text;
  if (group && group->enabled()) {
    // Group alphas multiply down the tree, 0.5 inside 0.5 giving 0.25, while a flag once false
    // stays false for all descendants.
    node.alpha *= group->alpha;
    node.interactable = node.interactable && group->interactable;
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
  }
  // Parents are stored before their children. The recursion gets the local copy, because growing
  // nodes_ may move the stored one.
  nodes_.push_back(node);
  for (Transform* child : object.transform().children())
    Visit(*child->gameObject(), local, map, node);
}

// Null also for an object the last Build skipped, such as an inactive one.
const UiNode* UiLayout::Find(const GameObject* object) const {
  for (const UiNode& node : nodes_)
    if (node.object == object) return &node;
  return nullptr;
}

}  // namespace ember
