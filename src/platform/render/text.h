#pragma once
// Text: a block of text drawn with a system font (DejaVu Sans unless `font` names another
// family). In world space it stands at its object's position and `fontSize` is pixels at
// 100 pixels per world unit, like the sprites; in screen space its position is pixels of a
// 1280x720 reference screen from the top left (y down), scaled with the window's height.
// Lines are split at '\n' and spaced `lineSpacing` times the font's line height.
// On an object with a RectTransform under a Canvas it is a UI text instead: laid out inside its
// rectangle by `alignment`, broken into lines at spaces when `wrap` is on, with `fontSize` in
// canvas units (see platform/controls/canvas.h); `space` is not used there, and outside a canvas
// such a text is not drawn. Its line pictures are kept per string, font and size while it shows.
#include <string>

#include "platform/render/renderer.h"

namespace ember {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextSpace { World, Screen };
enum class FontStyle { Normal, Bold };

}  // namespace ember
EMBER_ENUM_NAMES(ember::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                 "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
EMBER_ENUM_NAMES(ember::TextSpace, "World", "Screen");
EMBER_ENUM_NAMES(ember::FontStyle, "Normal", "Bold");
namespace ember {

class Text final : public Renderer {
  EMBER_COMPONENT(Text)
  RendererKind kind() const override { return RendererKind::Text; }

  std::string text;
  std::string font = "DejaVu Sans";
  FontStyle fontStyle = FontStyle::Normal;
  int fontSize = 32;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color color = Color::white();
  TextSpace space = TextSpace::World;
  bool wrap = true;

  // The reference screen that screen-space text is laid out on.
  static constexpr float kReferenceHeight = 720;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("text", text);
    v("font", font);
    v("fontStyle", fontStyle);
    v("fontSize", fontSize);
    v("lineSpacing", lineSpacing);
    v("alignment", alignment);
    v("color", color);
    v("space", space);
    v("wrap", wrap);
  }
};

}  // namespace ember
