#pragma once
// The scene the game opens on (`ember play`, `ember screenshot` without --scene).
namespace ember::app {

inline constexpr const char* kStartScene = "Generator";

}  // namespace ember::app
