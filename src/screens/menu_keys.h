#pragma once
// MenuKeys: the keys a player tries on the menu's screens, and the window going away. During a
// round Escape, P or a phone's back gesture pause it as the HUD's pause button does, and so does
// the window losing its focus or being minimised; Escape (or back) closes the pause panel
// again, as does P when the panel paused a round; on the result screen Escape goes back to the
// main menu, as Continue does. The mouse pointer hides while a round runs unpaused. The menu
// owns it and runs it every frame.
namespace ember {

class Menus;

class MenuKeys {
 public:
  void Update(Menus& menus);
};

}  // namespace ember
