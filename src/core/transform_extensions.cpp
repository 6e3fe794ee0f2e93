#include "core/transform_extensions.h"

#include <vector>

namespace ember {
namespace {
// Made once and reused, empty between calls, so walking a subtree allocates nothing after the
// first deep one.
std::vector<Transform*>& moveTargets() {
  static std::vector<Transform*> stack;
  return stack;
}
}  // namespace

void SetLayerToThisAndChildren(Transform& root, int layer) {
  std::vector<Transform*>& stack = moveTargets();
  stack.push_back(&root);
  while (!stack.empty()) {
    Transform* node = stack.back();
    stack.pop_back();
    node->gameObject()->layer = layer;
    for (Transform* child : node->children()) stack.push_back(child);
  }
}

std::string GetPath(const Transform& node) {
  const std::string& name = node.gameObject()->name;
  if (!node.parent()) return name;
  return GetPath(*node.parent()) + "/" + name;
}

}  // namespace ember
