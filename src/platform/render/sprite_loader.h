#pragma once
// Sprite files (pictures and picture regions) as assets, and their check in `ember check`.

namespace ember {
// Called from the render module's list (render_components.cpp).
void RegisterSpriteLoaders();
}  // namespace ember
