#pragma once
// The screens live under the menu's view group, in the menu scene. The game scene finds them
// there; run alone (simulations, tests) it has no menu and shows no screens.
#include <string_view>

#include "screens/menus.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember {

// The menu's view group; null without a menu.
inline ViewGroup* MenuViewGroup() {
  Menus* menus = Menus::Instance.Get();
  if (!menus || !menus->viewGroup) return nullptr;
  return &*menus->viewGroup;
}

// The view of that name under the menu's view group; null without a menu or such a view.
inline View* MenuView(std::string_view name) {
  ViewGroup* group = MenuViewGroup();
  return group ? group->GetViewByName(name) : nullptr;
}

}  // namespace ember
