/*
 * Paints the laid-out UI nodes through SDL, back to front, then the focus outline on top. Each
 * Draw rebuilds the layout and sends a node's image, then its text, to the drawing methods,
 * gathering the focused control's rectangles for the outline. Images split into radial pies,
 * nine-patch slices and plain rectangles; textured rectangles and slices end in CopyPicture. Node
 * rectangles are already surface pixels, while font sizes and slice borders are still converted
 * through pixelsPerUnit.
 */
#include "platform/controls/ui_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/controls/event_system.h"
#include "platform/controls/image.h"
#include "platform/controls/prepared_pictures.h"
#include "platform/controls/rect_transform.h"
#include "platform/objects/game_object.h"
#include "platform/render/font_cache.h"
#include "platform/render/scene_painter.h"
#include "platform/render/text.h"
#include "platform/render/texture_cache.h"

namespace ember {

namespace {

// A text with a RectTransform is the UI's: the cameras leave it to the canvases.
bool IsUiText(const Renderer& r) {
  // The kind is compared first, so the component lookup runs for text renderers only.
  return r.kind() == RendererKind::Text && r.gameObject()->GetComponent<RectTransform>();
}

// Alpha takes the node's alpha as a third factor: 0.5 x 1 under a group at 0.5 gives 0.25.
Color Multiply(Color a, Color b, float alpha) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

}  // namespace

void RegisterUiPainter() {
  ScreenLayers::RegisterFactory(
      [](const ScreenLayerContext& c) { return std::make_unique<UiPainter>(c); });
  ScreenLayers::RegisterClaim(&IsUiText);
}

UiPainter::UiPainter(const ScreenLayerContext& context) : context_(context) {
  SDL_RendererInfo info{};
  // If the query fails, prepared_ stays null and CopyPicture draws straight from the texture, as
  // on a hardware renderer.
  if (SDL_GetRendererInfo(context.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
    prepared_ = std::make_unique<PreparedPictures>(context.renderer);
}

// Defined here because the header only forward-declares PreparedPictures, and unique_ptr needs the
// complete type to delete it.
UiPainter::~UiPainter() = default;

void UiPainter::Draw(int surfaceWidth, int surfaceHeight) {
  drawCalls_ = 0;
  layout_.Build(surfaceWidth, surfaceHeight);
  EventSystem* events = EventSystem::current();
  Selectable* focused = events ? events->focused() : nullptr;
  // Only the local pointer is cleared: the control loses its ring but keeps the focus in the event
  // system.
  if (focused && !focused->IsInteractable()) focused = nullptr;
  // The ring goes round what the control shows (a toggle's box and its label), not round its
  // rectangle, which may reach over its neighbour.
  std::optional<Rect> ring;
  // Grows the ring to the union: 10 to 30 joined with 25 to 40 gives 10 to 40. Empty rectangles
  // are dropped, since DrawText returns one at the origin when nothing was drawn and it would pull
  // the ring there.
  auto mark = [&ring](const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (!ring) {
      ring = r;
      return;
    }
    const float x0 = std::min(ring->x, r.x), y0 = std::min(ring->y, r.y);
    const float x1 = std::max(ring->x + ring->width, r.x + r.width);
    const float y1 = std::max(ring->y + ring->height, r.y + r.height);
    ring = Rect{x0, y0, x1 - x0, y1 - y0};
  };
  for (const UiNode& node : layout_.nodes()) {
    if (node.alpha <= 0) continue;
    // A node under a different Selectable leaves the ring alone, and nothing is looked up while no
    // control has the focus.
    const bool shows = focused && node.object->GetComponentInParent<Selectable>() == focused;
    if (node.image && node.image->enabled()) {
      DrawImage(node, *node.image);
      // The whole rectangle counts, however little of it is filled, so the ring does not move with
      // the fill amount.
      if (shows) mark(node.rect);
    }
    if (node.text && node.text->enabled()) {
      const Rect drawn = DrawText(node, *node.text);
      if (shows) mark(drawn);
    }
  }
  if (focused) {
    // A focused control that drew nothing falls back to its own rectangle; one that is not in the
    // layout gets no ring.
    if (!ring)
      if (const UiNode* node = layout_.Find(focused->gameObject())) ring = node->rect;
    if (ring) DrawFocus(*ring);
  }
  layouts_.EndFrame();
  if (prepared_) prepared_->EndFrame();
}

void UiPainter::DrawImage(const UiNode& node, const Image& image) {
  Rect r = node.rect;
  if (r.width < 0.5f || r.height < 0.5f) return;
  SDL_Color color = ToSdlColor(Multiply(image.color, image.stateTint, node.alpha));
  if (color.a == 0) return;

  // The sprite's region of its picture, as texture coordinates.
  const Picture* picture = nullptr;
  // Kept as fractions of the picture, since a picture may be rasterised at a size other than its
  // native one.
  Rect uv{0, 0, 1, 1};
  Sprite* sprite = image.sprite.Get();
  if (sprite && sprite->hasTexture() && sprite->rect().width > 0) {
    // A sliced image shows its corners at their own scale; others are stretched whole.
    float drawScale =
        image.type == ImageType::Sliced
            ? image.pixelsPerUnitMultiplier * node.pixelsPerUnit
            : std::max(r.width / sprite->rect().width, r.height / sprite->rect().height);
    // For a stretched image the more enlarged axis sets the scale: a 64 x 64 sprite in a 128 x 96
    // rectangle asks for 2, not 1.5.
    picture = context_.textures->Get(sprite->texture(), drawScale);
    if (picture && picture->nativeWidth > 0 && picture->nativeHeight > 0) {
      const Rect& s = sprite->rect();
      uv = {s.x / picture->nativeWidth, s.y / picture->nativeHeight, s.width / picture->nativeWidth,
            s.height / picture->nativeHeight};
    } else {
      // Without a usable picture the image is drawn as a plain fill in its tinted colour.
      picture = nullptr;
    }
  }
  SDL_Texture* texture = picture ? picture->texture : nullptr;

  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    float fill = std::clamp(image.fillAmount, 0.f, 1.f);
    if (fill > 0) DrawRadial(r, fill, color, uv, texture);
    return;
  }
  // Without a texture or a border there is nothing to slice, and the image goes on as a plain
  // rectangle.
  if (image.type == ImageType::Sliced && texture && image.sliceBorder > 0)
    return DrawSliced(node, image, *picture, uv, color);
  // Horizontal fills grow from the left, vertical ones from the bottom.
  Rect f = image.FilledFraction();
  if (f.width <= 0 || f.height <= 0) return;
  // The fraction's y counts up from the bottom while the surface's runs down: y 0 and height 0.25
  // in a rectangle 100 high start 75 pixels down.
  SDL_FRect dst{r.x + r.width * f.x, r.y + r.height * (1 - f.y - f.height), r.width * f.width,
                r.height * f.height};
  // Whole pixels keep edges sharp on every backend.
  float left = std::round(dst.x), top = std::round(dst.y);
  // The edges are rounded, not the size: 10.4 to 30.7 becomes 10 to 31, so rectangles sharing an
  // edge still meet after rounding.
  dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
  if (dst.w <= 0 || dst.h <= 0) return;
  if (!texture) {
    // An opaque fill needs no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(context_.renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(context_.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(context_.renderer, &dst);
    ++drawCalls_;
    return;
  }
  const auto pictureWidth = static_cast<float>(picture->width);
  const auto pictureHeight = static_cast<float>(picture->height);
  // The source is cut by the same fraction as the target, so a half fill shows half the picture
  // instead of squeezing all of it. At least one pixel is kept, as a thin fill could round to an
  // empty source.
  SDL_Rect src{
      static_cast<int>(std::lround((uv.x + uv.width * f.x) * pictureWidth)),
      static_cast<int>(std::lround((uv.y + uv.height * (1 - f.y - f.height)) * pictureHeight)),
      std::max(1, static_cast<int>(std::lround(uv.width * f.width * pictureWidth))),
      std::max(1, static_cast<int>(std::lround(uv.height * f.height * pictureHeight)))};
  CopyPicture(texture, src, dst, color);
}

void UiPainter::CopyPicture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                            SDL_Color color) {
  // The prepared picture is requested by region, size and colour, so it is copied whole with only
  // the alpha set here. Null means drawing from the original below.
  if (prepared_) {
    if (SDL_Texture* ready =
            prepared_->Get(texture, src, static_cast<int>(dst.w), static_cast<int>(dst.h), color)) {
      SDL_SetTextureAlphaMod(ready, color.a);
      SDL_RenderCopyF(context_.renderer, ready, nullptr, &dst);
      ++drawCalls_;
      return;
    }
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(context_.renderer, texture, &src, &dst);
  // SDL keeps these modulations on the texture, so they go back to neutral or the next user would
  // inherit this tint.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  ++drawCalls_;
}

void UiPainter::DrawSliced(const UiNode& node, const Image& image, const Picture& picture,
                           const Rect& uv, SDL_Color color) {
  // Nine patches: the corners keep their size, the edges stretch one way, the middle both.
  const Rect& r = node.rect;
  // Picture pixels per native unit: a picture 64 wide natively and rasterised at 128 gives 2, so a
  // border of 8 covers 16 source pixels.
  float sx = static_cast<float>(picture.width) / picture.nativeWidth;
  float sy = static_cast<float>(picture.height) / picture.nativeHeight;
  float regionW = uv.width * static_cast<float>(picture.width);
  float regionH = uv.height * static_cast<float>(picture.height);
  // Capped at half the region so that the two inner cut lines cannot cross.
  float bx = std::min(image.sliceBorder * sx, regionW / 2);
  float by = std::min(image.sliceBorder * sy, regionH / 2);
  float border = image.sliceBorder * image.pixelsPerUnitMultiplier * node.pixelsPerUnit;
  // A rectangle smaller than its two borders shrinks them alike.
  border = std::min({border, r.width / 2, r.height / 2});
  float u0 = uv.x * static_cast<float>(picture.width),
        v0 = uv.y * static_cast<float>(picture.height);
  const float srcX[4] = {u0, u0 + bx, u0 + regionW - bx, u0 + regionW};
  const float srcY[4] = {v0, v0 + by, v0 + regionH - by, v0 + regionH};
  // Each cut line is rounded once and shared by the patches on both sides, which leaves no gap or
  // overlap between them.
  const float dstX[4] = {std::round(r.x), std::round(r.x + border), std::round(r.xMax() - border),
                         std::round(r.xMax())};
  const float dstY[4] = {std::round(r.y), std::round(r.y + border), std::round(r.yMax() - border),
                         std::round(r.yMax())};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SDL_FRect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
      int x0 = static_cast<int>(std::lround(srcX[col])),
          x1 = static_cast<int>(std::lround(srcX[col + 1]));
      int y0 = static_cast<int>(std::lround(srcY[row])),
          y1 = static_cast<int>(std::lround(srcY[row + 1]));
      // Patches can be empty: a rectangle 24 wide with borders of 12 has no middle column.
      if (dst.w <= 0 || dst.h <= 0 || x1 <= x0 || y1 <= y0) continue;
      CopyPicture(picture.texture, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, dst, color);
    }
  }
}

// Builds separate triangles from the centre to successive rim points. The caller passes a fill
// above 0 and at most 1.
void UiPainter::DrawRadial(const Rect& r, float fill, SDL_Color color, const Rect& uv,
                           SDL_Texture* texture) {
  // A pie over the whole rectangle, clockwise from the top: the rim follows the rectangle's
  // edge, with the corners among the rim's points so that a full pie is the full rectangle.
  Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  auto rim = [&](float angle) {
    float dx = std::sin(angle), dy = -std::cos(angle);
    // The ray stops at the nearer side: with half sizes 50 and 20, at 45 degrees it meets the top
    // edge 20 right of the centre. The huge value replaces a division by nearly zero when the ray
    // runs parallel to a side.
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    return Vector2{c.x + dx * t, c.y + dy * t};
  };
  auto vertex = [&](Vector2 p) {
    // Rounding may step a hair outside the picture, which the renderer refuses.
    float u = std::clamp(uv.x + uv.width * (p.x - r.x) / r.width, 0.f, 1.f);
    float v = std::clamp(uv.y + uv.height * (p.y - r.y) / r.height, 0.f, 1.f);
    return SDL_Vertex{{p.x, p.y}, color, {u, v}};
  };
  constexpr float kTau = 6.2831853f;
  float end = kTau * fill;
  float corner = std::atan2(hw, hh);  // the top-right corner, seen from the centre
  std::vector<float> angles{0};
  // Must stay in rising order, because the loop below appends them as listed and the angles may
  // only grow.
  const float corners[] = {corner, kTau / 2 - corner, kTau / 2 + corner, kTau - corner};
  constexpr int kSteps = 48;
  for (int i = 1; i <= kSteps; ++i) {
    float a = kTau * static_cast<float>(i) / kSteps;
    // Steps are 7.5 degrees apart; a corner at 50 goes in between 45 and 52.5, so the rim turns
    // exactly there instead of cutting it off.
    for (float k : corners)
      if (k > angles.back() && k < std::min(a, end)) angles.push_back(k);
    // The last slice is shortened to the exact end: a fill of 0.1 is 36 degrees, so after 30 comes
    // 36, not 37.5.
    if (a >= end) {
      angles.push_back(end);
      break;
    }
    angles.push_back(a);
  }
  vertices_.clear();
  for (std::size_t i = 1; i < angles.size(); ++i) {
    vertices_.push_back(vertex(c));
    vertices_.push_back(vertex(rim(angles[i - 1])));
    vertices_.push_back(vertex(rim(angles[i])));
  }
  // Textured geometry blends by the texture's mode, untextured by the renderer's; the tint travels
  // in the vertices.
  if (texture)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  else
    SDL_SetRenderDrawBlendMode(context_.renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(context_.renderer, texture, vertices_.data(),
                     static_cast<int>(vertices_.size()), nullptr, 0);
  ++drawCalls_;
}

Rect UiPainter::DrawText(const UiNode& node, const Text& text) {
  if (text.text.empty() || text.fontSize <= 0) return {};
  const float exact = static_cast<float>(text.fontSize) * node.pixelsPerUnit;
  if (exact < 3) return {};
  // At rest a text is rasterised at the size it is drawn. One its transform scales (a view
  // popping in) is drawn from pictures at eighth-octave steps stretched to the size of the
  // moment, so that an animation does not open a font and rasterise every text every frame.
  const float rest = static_cast<float>(text.fontSize) * node.canvasScale;
  const bool atRest = std::fabs(exact - rest) < 0.5f;
  // For example, 30 pixels rounds to the step 29.34, is rasterised at 29 and stretched by 30/29.
  const float raster = atRest ? exact : std::exp2(std::round(std::log2(exact) * 8) / 8);
  const int rasterSize = std::max(1, static_cast<int>(std::lround(raster)));
  const float stretch = atRest ? 1 : exact / static_cast<float>(rasterSize);
  TTF_Font* font = context_.fonts->Font(text.font, text.fontStyle == FontStyle::Bold, rasterSize);
  if (!font) return {};
  const Rect& r = node.rect;
  // Lines wrap in raster pixels, so the width is divided by the stretch: 300 at 1.04 wraps at 288.
  const TextLines& laid = layouts_.Lines(text, text.text, font, text.wrap,
                                         static_cast<int>(std::floor(r.width / stretch)));
  const std::size_t count = laid.lines.size();
  float skip = static_cast<float>(TTF_FontLineSkip(font)) * text.lineSpacing * stretch;
  // The last line adds its full height, not a skip: three lines with skip 20 and height 24 take
  // 64.
  float block =
      skip * static_cast<float>(count - 1) + static_cast<float>(TTF_FontHeight(font)) * stretch;
  // The alignment's value is row times 3 plus column, so 5 is middle right; reordering the enum
  // would break this.
  int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  // Row 0, 1 or 2 takes none, half or all of the spare height: 100 with a block of 64 gives 0, 18
  // or 36. A block that is too tall makes it negative, and a middle text spills evenly both ways.
  float top = r.y + (r.height - block) * 0.5f * static_cast<float>(row);
  SDL_Color c = ToSdlColor(Multiply(text.color, Color::white(), node.alpha));
  if (c.a == 0) return {};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool inked = false;
  for (std::size_t i = 0; i < count; ++i) {
    const TextLinePicture* line = context_.fonts->Line(font, laid.lines[i]);
    // A line without a picture still keeps its place, since positions come from the index.
    if (!line) continue;
    // Only the rows with ink: blending the transparent rest costs as much on the CPU.
    InkRows ink = laid.ink[i];
    ink.bottom = std::min(ink.bottom, line->height);
    if (ink.bottom <= ink.top) continue;
    // The rows trimmed above the ink are added back in the target's y, so trimming does not shift
    // the glyphs.
    SDL_Rect src{0, ink.top, line->width, ink.bottom - ink.top};
    float w = static_cast<float>(line->width) * stretch;
    float h = static_cast<float>(src.h) * stretch;
    // Whole pixels: glyphs drawn between pixels blur.
    SDL_FRect dst{
        std::round(r.x + (r.width - w) * 0.5f * static_cast<float>(column)),
        std::round(top + skip * static_cast<float>(i) + static_cast<float>(ink.top) * stretch),
        std::round(w), std::round(h)};
    SDL_SetTextureColorMod(line->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line->texture, c.a);
    SDL_RenderCopyF(context_.renderer, line->texture, &src, &dst);
    ++drawCalls_;
    // The first line drawn sets the bounds; starting from the zeros would stretch them to the
    // surface's origin.
    x0 = inked ? std::min(x0, dst.x) : dst.x;
    y0 = inked ? std::min(y0, dst.y) : dst.y;
    x1 = inked ? std::max(x1, dst.x + dst.w) : dst.x + dst.w;
    y1 = inked ? std::max(y1, dst.y + dst.h) : dst.y + dst.h;
    inked = true;
  }
  return inked ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// The frame stands 4 pixels off and is 3 thick, so 1 pixel stays clear around the control. The
// bars overlap at the corners, which would show if kFocusColor were not opaque.
void UiPainter::DrawFocus(const Rect& r) {
  constexpr float kGap = 4, kWidth = 3;
  SDL_Color c = ToSdlColor(kFocusColor);
  float x = std::round(r.x - kGap), y = std::round(r.y - kGap);
  float w = std::round(r.width + 2 * kGap), h = std::round(r.height + 2 * kGap);
  const SDL_FRect sides[4] = {{x, y, w, kWidth},
                              {x, y + h - kWidth, w, kWidth},
                              {x, y, kWidth, h},
                              {x + w - kWidth, y, kWidth, h}};
  SDL_SetRenderDrawBlendMode(context_.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(context_.renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectsF(context_.renderer, sides, 4);
  ++drawCalls_;
}

}  // namespace ember
