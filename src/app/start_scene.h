#pragma once
// The scenes the app opens on.
namespace ember::app {

// `ember play` opens on the menu, which loads the game scene on top of itself at the first Play.
inline constexpr const char* kStartScene = "Menu";
// The game scene alone: `ember sim`, `ember screenshot` without --scene, and the tests.
inline constexpr const char* kGameScene = "Generator";

}  // namespace ember::app
