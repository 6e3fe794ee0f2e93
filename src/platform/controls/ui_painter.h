#pragma once
// UiPainter: draws the shown canvases over the finished frame, on whatever SDL renderer the
// RenderSystem draws into (window or offscreen picture): images (sprites or plain colour, with
// their fills), UI texts laid out in their rectangles, and the keyboard focus outline. Made
// for every RenderSystem as one of its screen layers.
#include <memory>
#include <vector>

#include "platform/controls/text_layout.h"
#include "platform/controls/ui_layout.h"
#include "platform/render/screen_layer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;

namespace ember {

class Image;
struct Picture;
class PreparedPictures;
class Text;

class UiPainter final : public ScreenLayer {
 public:
  explicit UiPainter(const ScreenLayerContext& context);
  ~UiPainter() override;

  void Draw(int surfaceWidth, int surfaceHeight) override;
  int drawCalls() const override { return drawCalls_; }
  const TextLayoutCache& textLayouts() const { return layouts_; }

  // The outline around the focused control.
  static constexpr Color kFocusColor{1, 0.8f, 0.35f, 1};

 private:
  void DrawImage(const UiNode& node, const Image& image);
  void DrawSliced(const UiNode& node, const Image& image, const Picture& picture, const Rect& uv,
                  SDL_Color color);
  // A region of a texture into a pixel rectangle, tinted.
  void CopyPicture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                   SDL_Color color);
  void DrawRadial(const Rect& r, float fill, SDL_Color color, const Rect& uv, SDL_Texture* tex);
  // Returns where the ink went (empty when nothing was drawn).
  Rect DrawText(const UiNode& node, const Text& text);
  void DrawFocus(const Rect& r);

  ScreenLayerContext context_;
  UiLayout layout_;
  TextLayoutCache layouts_;
  std::vector<SDL_Vertex> vertices_;
  std::unique_ptr<PreparedPictures> prepared_;  // software renderers only
  int drawCalls_ = 0;
};

// Makes the render system draw the canvases over every frame, and leave UI texts to them.
void RegisterUiPainter();

}  // namespace ember
