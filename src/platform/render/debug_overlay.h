#pragma once
// The debug overlay (F3): colliders (triggers in another colour), whatever game code adds
// through DebugDraw (lane markers ...), the frame time and the pixels filled, over the
// finished picture.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/view_mapping.h"

typedef struct _TTF_Font TTF_Font;

namespace ember {

class FontCache;
struct RenderStats;

class DebugOverlay {
 public:
  DebugOverlay(SDL_Renderer* renderer, FontCache& fonts);

  // `mapping` is the main camera's (null without one: only the frame time is shown).
  // `viewport` is where that camera draws on the screen.
  void Draw(const ViewMapping* mapping, SDL_Rect viewport, const RenderStats& stats);

  // The frame line: the frame time (seconds) and the figures of a finished frame.
  static std::string FrameTimeText(const RenderStats& stats, float frameSeconds);
  // The fill line: the pixels a finished frame filled, in screens, and where they went.
  static std::string FillText(const RenderStats& stats);

  static constexpr Color kColliderColor{0.3f, 1.f, 0.4f, 1};
  static constexpr Color kTriggerColor{1.f, 0.85f, 0.2f, 1};

 private:
  void AddColliders();
  void DrawLines(const ViewMapping& mapping, SDL_Rect viewport);
  void DrawFrameTime(const RenderStats& stats);
  // One line of white text on a dark band at the top left; returns the band's bottom.
  // One line on a dark band from `edge` down (or up to it); returns the band's far edge.
  int DrawLine(TTF_Font* font, const std::string& text, int edge, bool upwards);

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  std::vector<SDL_FPoint> points_;
  std::vector<Vector2> polygon_;
};

}  // namespace ember
