/*
 * Turns sorted draw keys into SDL draws. DrawScene first prepares all sprites as screen quads,
 * then walks from front to back to find what is hidden, and DrawPlanned draws the result from back
 * to front; RedrawScene repeats that plan at another scale. Sprites gather in batch_ until the
 * picture, blend or filtering changes, and meshes, particles and text flush it first so that the
 * drawing order holds. The mapping must be set before any of this, because it fixes both positions
 * and the view's size.
 */
#include "platform/render/scene_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/particles/particle_system.h"
#include "platform/render/draw_order.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"

namespace ember {

// Channels are clamped first, so values above 1 saturate instead of wrapping round in a byte.
// Rounding is to the nearest: 0.5 gives 127.5 and becomes 128.
SDL_Color ToSdlColor(Color c) {
  auto byte = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Takes a plain number; one that is neither additive nor multiply falls back to ordinary alpha
// blending.
SDL_BlendMode ToSdlBlend(int blendMode) {
  switch (static_cast<BlendMode>(blendMode)) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MOD;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

namespace {

// A draw of its own costs about as much as filling this many pixels on a software rasteriser.
constexpr float kLeastHiddenPixels = 128 * 128;

// The product is not clamped here, so a channel above 1 in one colour can still be brought down by
// the other before ToSdlColor cuts it.
Color Tint(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// White is neutral in Tint: a renderer without a material keeps its own colour.
Color MaterialTint(const Renderer& r) {
  return r.sharedMaterial ? r.sharedMaterial->color() : Color::white();
}

SDL_BlendMode MaterialBlend(const Renderer& r) {
  return ToSdlBlend(
      static_cast<int>(r.sharedMaterial ? r.sharedMaterial->blendMode() : BlendMode::Alpha));
}

}  // namespace

// If SDL cannot describe the renderer it is treated as not being the software one. The software
// renderer then copies upright sprites singly and batches the turned ones; others batch everything
// they can.
ScenePainter::ScenePainter(SDL_Renderer* renderer, TextureCache& textures, FontCache& fonts,
                           FillMeter& fill)
    : renderer_(renderer), textures_(textures), fonts_(fonts), fill_(fill) {
  SDL_RendererInfo info{};
  // The software renderer copies rectangles several times faster than it fills triangles.
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  batching_ = software_ ? SpriteBatching::TurnedOnly : SpriteBatching::On;
}

// Fills a rectangle rather than clearing, because SDL's clear ignores the viewport and would wipe
// the other cameras' areas. The colour's alpha is ignored: the background is always solid.
void ScenePainter::DrawBackground(SDL_Color color) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderFillRect(renderer_, nullptr);
  fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
}

// With an opaque picture and full alpha, blending gives the source pixel anyway, so it is turned
// off to spare reading the target. Additive and multiply are kept, as they depend on what lies
// behind.
SDL_BlendMode ScenePainter::BlendFor(const Picture& picture, SDL_BlendMode blend, Uint8 alpha) {
  return picture.opaque && blend == SDL_BLENDMODE_BLEND && alpha == 255 ? SDL_BLENDMODE_NONE
                                                                        : blend;
}

// The meter must get the same vertices and indices as SDL, or the fill figures drift from what is
// drawn.
void ScenePainter::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
  SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
  fill_.AddTriangles(renderer_, vertices, indices, indexCount);
}

// DrawPlanned sends everything that has no sprite plan through here. A sprite that only casts a
// shadow also arrives this way and ends at the first test.
void ScenePainter::Draw(Renderer& renderer) {
  if (renderer.shadowCastingMode == ShadowCastingMode::ShadowsOnly) return;
  switch (renderer.kind()) {
    case RendererKind::Sprite:
      return DrawSprite(static_cast<SpriteRenderer&>(renderer));
    case RendererKind::Mesh:
      return DrawMesh(static_cast<MeshRenderer&>(renderer));
    case RendererKind::Particles:
      return DrawParticles(static_cast<ParticleSystemRenderer&>(renderer));
    case RendererKind::Text:
      return DrawText(static_cast<Text&>(renderer));
  }
}

// Compares the bounding box with the view, so a turned shape near a corner may be kept though none
// of it shows; nothing visible is dropped. It reads v[0], so count must be at least 1.
bool ScenePainter::OutsideView(const SDL_Vertex* v, int count) const {
  float w = mapping_.viewport.width * mapping_.scale, h = mapping_.viewport.height * mapping_.scale;
  float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, v[i].position.x);
    maxX = std::max(maxX, v[i].position.x);
    minY = std::min(minY, v[i].position.y);
    maxY = std::max(maxY, v[i].position.y);
  }
  return maxX < 0 || maxY < 0 || minX > w || minY > h;
}

// Works out everything a sprite's draw needs without drawing. On false, out may be half filled and
// must not be used. On true, out.picture and out.path are borrowed pointers, so the picture and
// the sprite must outlive the draw.
bool ScenePainter::PrepareSprite(SpriteRenderer& r, PreparedSprite& out, const Picture* open,
                                 SDL_BlendMode openBlend, const std::string* openPath) {
  Sprite* sprite = r.sprite.Get();
  if (!sprite || !sprite->hasTexture()) return false;
  Transform& t = r.transform();
  Vector3 scale = t.lossyScale();
  float scaleMax = std::max(std::fabs(scale.x), std::fabs(scale.y));
  // How many texture pixels one pixel of the file becomes on screen.
  float drawScale = mapping_.ToPixels(1) / sprite->pixelsPerUnit() * scaleMax;
  SDL_BlendMode blend = MaterialBlend(r);
  const Picture* picture =
      SpritePicture(sprite->texture(), drawScale, blend, open, openBlend, openPath);
  if (!picture || picture->nativeWidth <= 0 || picture->nativeHeight <= 0) return false;

  const Rect& rect = sprite->rect();
  // Texture coordinates come from the file's native size, not the rasterised one, so they hold for
  // whichever size was chosen: x 64 and width 64 in a file 256 wide give 0.25 to 0.5.
  float u0 = rect.x / picture->nativeWidth, u1 = rect.xMax() / picture->nativeWidth;
  float v0 = rect.y / picture->nativeHeight, v1 = rect.yMax() / picture->nativeHeight;
  // Flips swap the texture coordinates.
  if (r.flipX) std::swap(u0, u1);
  if (r.flipY) std::swap(v0, v1);
  Vector2 lo = sprite->localOrigin();
  Vector2 hi = lo + sprite->worldSize();
  struct Corner {
    Vector2 local;
    float u, v;
  };
  // Order is lower left, lower right, upper right, upper left; Upright, PixelForPixel and
  // CopyRectangle index the quad by it. The lower corners take v1 because texture rows run down
  // while local y runs up.
  const Corner corners[4] = {{{lo.x, lo.y}, u0, v1},
                             {{hi.x, lo.y}, u1, v1},
                             {{hi.x, hi.y}, u1, v0},
                             {{lo.x, hi.y}, u0, v0}};
  SDL_Color color = ToSdlColor(Tint(r.color, MaterialTint(r)));
  for (int i = 0; i < 4; ++i) {
    Vector3 world = t.TransformPoint({corners[i].local.x, corners[i].local.y, 0});
    Vector2 p = mapping_.ToPixel(world);
    out.quad[i] = SDL_Vertex{{p.x, p.y}, color, {corners[i].u, corners[i].v}};
  }
  if (OutsideView(out.quad, 4)) return false;
  if (!Upright(out.quad, out.upright)) return false;  // too small to see
  // Scenery rasterised at the size it is drawn at is put on whole pixels and copied pixel for
  // pixel: no filtering, and as sharp as the file.
  out.pixelAligned = picture->exact && out.upright && PixelForPixel(*picture, rect, out.quad, 1);
  if (out.pixelAligned) {
    // One offset, taken from the upper left corner, moves the whole quad, so its size stays as it
    // was. A corner at 10.3, 20.6 moves by -0.3 and 0.4 to 10, 21.
    float dx = std::round(out.quad[3].position.x) - out.quad[3].position.x;
    float dy = std::round(out.quad[3].position.y) - out.quad[3].position.y;
    for (SDL_Vertex& v : out.quad) v.position = {v.position.x + dx, v.position.y + dy};
  }
  out.picture = picture;
  out.blend = blend;
  out.rect = rect;
  out.flipX = r.flipX;
  out.flipY = r.flipY;
  out.path = &sprite->texture();
  return true;
}

// After a flush batch_ still holds the last picture and path, so they are offered for reuse only
// while the batch has sprites in it.
void ScenePainter::DrawSprite(SpriteRenderer& r) {
  PreparedSprite d;
  bool open = batch_.sprites > 0;
  if (PrepareSprite(r, d, open ? batch_.picture : nullptr, batch_.blend,
                    open ? &batch_.path : nullptr))
    DrawPrepared(d);
}

// Either draws the sprite at once or adds it to the batch, flushing whatever must appear beneath
// it first.
void ScenePainter::DrawPrepared(const PreparedSprite& d) {
  const Picture* picture = d.picture;
  if (batching_ == SpriteBatching::TurnedOnly && d.upright) {
    // Sprites waiting in the batch come earlier in the draw order and have to reach the screen
    // before this copy.
    Flush();
    SDL_SetTextureBlendMode(picture->texture, BlendFor(*picture, d.blend, d.quad[0].color.a));
    SetScaleMode(
        renderer_, picture->texture,
        d.pixelAligned ? SDL_ScaleModeNearest : static_cast<SDL_ScaleMode>(picture->scaleMode));
    CopyRectangle(*picture, d.rect, d.quad, d.flipX, d.flipY);
    ++drawCalls_;
    return;
  }
  // One geometry call has a single texture, blend mode and filter, so a change in any of them ends
  // the batch.
  if (batch_.sprites > 0 && (batch_.picture != picture || batch_.blend != d.blend ||
                             batch_.pixelAligned != d.pixelAligned))
    Flush();
  // The first sprite sets the batch's state. Its rectangle, flips and uprightness matter only if
  // it stays alone and Flush can copy it. The path is copied, since the sprite's own string may
  // not last as long.
  if (batch_.sprites == 0) {
    batch_.pixelAligned = d.pixelAligned;
    batch_.picture = picture;
    batch_.blend = d.blend;
    batch_.rect = d.rect;
    batch_.flipX = d.flipX;
    batch_.flipY = d.flipY;
    batch_.upright = d.upright;
    batch_.path = *d.path;
  }
  // Indices count from the batch's start: the third sprite has base 8 and adds 8, 9, 10 and 8, 10,
  // 11, two triangles sharing a diagonal.
  int base = static_cast<int>(batchVertices_.size());
  batchVertices_.insert(batchVertices_.end(), d.quad, d.quad + 4);
  for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(base + i);
  ++batch_.sprites;
  if (batching_ == SpriteBatching::Off) Flush();
}

// True when every quad is upright and within half a pixel of its source size, so a source 64 wide
// accepts 63.5 to 64.5. Nearest filtering beyond that would drop or double pixels.
bool ScenePainter::PixelForPixel(const Picture& picture, const Rect& rect, const SDL_Vertex* quads,
                                 int count) {
  SDL_Rect src = SourceRect(picture, rect);
  for (int i = 0; i < count; ++i) {
    const SDL_Vertex* q = quads + static_cast<std::ptrdiff_t>(4) * i;
    float w = q[1].position.x - q[0].position.x, h = q[0].position.y - q[3].position.y;
    bool upright = std::fabs(q[1].position.y - q[0].position.y) < 1e-3f &&
                   std::fabs(q[3].position.x - q[0].position.x) < 1e-3f;
    if (!upright || std::fabs(w - static_cast<float>(src.w)) > 0.5f ||
        std::fabs(h - static_cast<float>(src.h)) > 0.5f)
      return false;
  }
  return true;
}

// Converts a rectangle in the file's pixels to the rasterised picture's. A file 200 wide
// rasterised at 100 turns x 50 and width 40 into 25 and 20.
SDL_Rect ScenePainter::SourceRect(const Picture& picture, const Rect& rect) {
  float sx = static_cast<float>(picture.width) / picture.nativeWidth;
  float sy = static_cast<float>(picture.height) / picture.nativeHeight;
  return {static_cast<int>(std::lround(rect.x * sx)), static_cast<int>(std::lround(rect.y * sy)),
          static_cast<int>(std::lround(rect.width * sx)),
          static_cast<int>(std::lround(rect.height * sy))};
}

// The mapping must already be set. The plans outlive the call, and RedrawScene depends on them
// until the next DrawScene.
void ScenePainter::DrawScene(const std::vector<DrawKey>& keys, SDL_Color background) {
  // Every sprite is placed first, in the draw order (so pictures are chosen as the batches
  // will choose them); then, from the front back, each finds what of it is still open and
  // covers what it hides.
  plans_.resize(keys.size());
  const Picture* open = nullptr;
  SDL_BlendMode openBlend = SDL_BLENDMODE_BLEND;
  const std::string* openPath = nullptr;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Plan& plan = plans_[i];
    Renderer& r = *keys[i].renderer;
    plan.sprite =
        r.kind() == RendererKind::Sprite && r.shadowCastingMode != ShadowCastingMode::ShadowsOnly;
    if (!plan.sprite) {
      // Anything but a sprite flushes when it draws, so no batch is open for the sprite after it.
      open = nullptr;
      continue;
    }
    plan.drawn =
        PrepareSprite(static_cast<SpriteRenderer&>(r), plan.draw,
                      batching_ == SpriteBatching::Off ? nullptr : open, openBlend, openPath);
    // A sprite that is not drawn does not break a batch, so the open picture carries over to the
    // next one.
    if (!plan.drawn) continue;
    // Such a sprite is copied at once and leaves no batch open behind it.
    bool alone = batching_ == SpriteBatching::TurnedOnly && plan.draw.upright;
    open = alone ? nullptr : plan.draw.picture;
    openBlend = plan.draw.blend;
    openPath = plan.draw.path;
  }
  // A picture drawn both pixel for pixel and otherwise in one frame stays filtered: switching
  // its filtering between draws would send every draw on its own. On whole pixels, filtering
  // changes nothing.
  filtered_.clear();
  for (const Plan& plan : plans_)
    if (plan.sprite && plan.drawn && !plan.draw.pixelAligned &&
        std::find(filtered_.begin(), filtered_.end(), plan.draw.picture) == filtered_.end())
      filtered_.push_back(plan.draw.picture);
  for (Plan& plan : plans_)
    if (plan.sprite && plan.drawn && plan.draw.pixelAligned &&
        std::find(filtered_.begin(), filtered_.end(), plan.draw.picture) != filtered_.end())
      plan.draw.pixelAligned = false;
  float w = mapping_.viewport.width * mapping_.scale, h = mapping_.viewport.height * mapping_.scale;
  // Rounded up, so a partly used last row or column of pixels is still tracked.
  grid_.Reset(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
  // The test comes before the decrement, which lets the unsigned index stop after 0 and handles an
  // empty list. Keys are sorted back to front, so this runs from the front.
  for (std::size_t i = keys.size(); i-- > 0;) {
    Plan& plan = plans_[i];
    if (!plan.sprite || !plan.drawn) continue;
    const PreparedSprite& d = plan.draw;
    float minX = d.quad[0].position.x, maxX = minX, minY = d.quad[0].position.y, maxY = minY;
    for (const SDL_Vertex& v : d.quad) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxY = std::max(maxY, v.position.y);
    }
    // A sprite must be tested before it covers the grid further down, or it would count as hidden
    // by itself.
    plan.visibility = grid_.Visible({minX, minY, maxX - minX, maxY - minY}, plan.open);
    // Cutting a sprite into its open parts takes a draw for each and ends its batch: worth it
    // only where that leaves out many pixels (big pieces of scenery behind others).
    if (plan.visibility == OcclusionGrid::Visibility::Partly) {
      // On-screen area minus open area. A 400 by 300 sprite with 80000 pixels open hides 40000,
      // above the limit of 16384, and is cut up; a 100 by 100 sprite can never reach the limit and
      // is drawn whole.
      float hidden =
          (std::min(maxX, w) - std::max(minX, 0.f)) * (std::min(maxY, h) - std::max(minY, 0.f));
      for (const SDL_Rect& r : plan.open)
        hidden -= static_cast<float>(r.w) * static_cast<float>(r.h);
      if (hidden < kLeastHiddenPixels) plan.visibility = OcclusionGrid::Visibility::Whole;
    }
    // Other blends and a faded tint let what is behind show through. Turned sprites do not count
    // either, as the grid is given an upright rectangle. See-through places in the picture are
    // left to Cover, which gets the picture for that.
    bool hides = d.upright && d.blend == SDL_BLENDMODE_BLEND && d.quad[0].color.a == 255;
    if (hides && plan.visibility != OcclusionGrid::Visibility::Hidden) {
      SDL_FRect dst{d.quad[0].position.x, d.quad[2].position.y,
                    d.quad[1].position.x - d.quad[0].position.x,
                    d.quad[0].position.y - d.quad[2].position.y};
      grid_.Cover(*d.picture, SourceRect(*d.picture, d.rect), dst, d.flipX, d.flipY);
    }
  }

  // The background lies behind every sprite, so it is tested once they have all covered the grid.
  backgroundVisibility_ = grid_.Visible({0, 0, w, h}, backgroundOpen_);
  DrawPlanned(keys, background, 1);
}

// Needs the keys of the last DrawScene, in the same order. Only the count is compared; if it
// differs, nothing is drawn. The caller sets the shrunk mapping first, as it serves whatever is
// not a sprite.
void ScenePainter::RedrawScene(const std::vector<DrawKey>& keys, SDL_Color background,
                               float scale) {
  if (plans_.size() != keys.size()) return;
  DrawPlanned(keys, background, scale);
}

namespace {
// A rectangle of the planned picture on one `scale` times its size, grown to whole pixels.
SDL_Rect Scaled(const SDL_Rect& r, float scale) {
  if (scale == 1) return r;
  // Left and top round down, right and bottom up, so neighbouring pieces overlap rather than leave
  // a gap. At scale 0.25, x 3 with width 5 covers 0.75 to 2 and becomes 0 with width 2.
  int left = static_cast<int>(std::floor(static_cast<float>(r.x) * scale));
  int top = static_cast<int>(std::floor(static_cast<float>(r.y) * scale));
  int right = static_cast<int>(std::ceil(static_cast<float>(r.x + r.w) * scale));
  int bottom = static_cast<int>(std::ceil(static_cast<float>(r.y + r.h) * scale));
  return {left, top, right - left, bottom - top};
}
}  // namespace

// Draws back to front from the stored plan. Open rectangles are in the planned picture's pixels,
// so they go through Scaled, as do the quads by plain multiplication.
void ScenePainter::DrawPlanned(const std::vector<DrawKey>& keys, SDL_Color background,
                               float scale) {
  switch (backgroundVisibility_) {
    case OcclusionGrid::Visibility::Hidden:
      break;
    case OcclusionGrid::Visibility::Whole:
      DrawBackground(background);
      break;
    case OcclusionGrid::Visibility::Partly:
      // The fills replace the pixels, so overlapping pieces do no harm.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
      for (const SDL_Rect& open : backgroundOpen_) {
        SDL_Rect r = Scaled(open, scale);
        SDL_RenderFillRect(renderer_, &r);
        fill_.AddRect(renderer_, &r);
      }
      break;
  }

  for (std::size_t i = 0; i < keys.size(); ++i) {
    Plan& plan = plans_[i];
    if (!plan.sprite) {
      // Flushes the sprites gathered so far where it draws, and places itself by the current
      // mapping instead of a plan.
      Draw(*keys[i].renderer);
      continue;
    }
    if (!plan.drawn || plan.visibility == OcclusionGrid::Visibility::Hidden) continue;
    const PreparedSprite* draw = &plan.draw;
    PreparedSprite smaller;
    if (scale != 1) {
      // The same pictures, shrunk: no new rasterisations for a picture that is only blurred.
      smaller = plan.draw;
      smaller.pixelAligned = false;
      for (SDL_Vertex& v : smaller.quad) v.position = {v.position.x * scale, v.position.y * scale};
      draw = &smaller;
    }
    if (plan.visibility == OcclusionGrid::Visibility::Whole) {
      DrawPrepared(*draw);
      continue;
    }
    // Only the open parts: the same draw, cut to each.
    Flush();
    // The clip applies when a draw is issued, not when a sprite joins the batch. So the batch is
    // emptied before the first clip and again within each one; a sprite left waiting would be cut
    // by the wrong rectangle.
    for (const SDL_Rect& open : plan.open) {
      SDL_Rect r = Scaled(open, scale);
      SDL_RenderSetClipRect(renderer_, &r);
      DrawPrepared(*draw);
      Flush();
    }
    // Lifted again, or the following sprites would be cut to the last open part.
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  // The last batch has no successor to push it out, and the caller goes on to change the target or
  // multiply the light map.
  Flush();
}

// Sprites of one file whose sizes straddle a rasterisation step (flames that wobble) would take
// turns between two pictures and break every batch; the open batch's picture serves them while
// it is within one step of the size they need.
const Picture* ScenePainter::SpritePicture(const std::string& path, float drawScale,
                                           SDL_BlendMode blend, const Picture* open,
                                           SDL_BlendMode openBlend, const std::string* openPath) {
  // The blend must match as well, since a different one ends the batch anyway and sharing the
  // picture would gain nothing.
  if (open && openPath && batching_ != SpriteBatching::Off && openBlend == blend &&
      *openPath == path) {
    // Both limits admit one step either way, 1.19 or 0.84, and refuse two, which is 1.41 or 0.71.
    float ratio = open->scale / TextureCache::BucketScale(drawScale);
    if (ratio > 0.8f && ratio < 1.25f) return open;  // one quarter octave is 1.19
  }
  // With no batch to keep together, the cache picks the picture for this size.
  return textures_.Get(path, drawScale);
}

// Sends the gathered sprites as one draw and empties the batch; with nothing gathered it does
// nothing, so callers need not check.
void ScenePainter::Flush() {
  if (batch_.sprites == 0) return;
  SDL_BlendMode blend = batch_.blend;
  // The blend holds for the whole call, so a single faded vertex is enough to keep blending on.
  if (std::all_of(batchVertices_.begin(), batchVertices_.end(),
                  [](const SDL_Vertex& v) { return v.color.a == 255; }))
    blend = BlendFor(*batch_.picture, blend, 255);
  SDL_SetTextureBlendMode(batch_.picture->texture, blend);
  SetScaleMode(renderer_, batch_.picture->texture,
               batch_.pixelAligned ? SDL_ScaleModeNearest
                                   : static_cast<SDL_ScaleMode>(batch_.picture->scaleMode));
  // A lone upright sprite needs no triangles, which the rectangle copy draws more cheaply on the
  // software renderer.
  if (batch_.sprites == 1 && batch_.upright) {
    CopyRectangle(*batch_.picture, batch_.rect, batchVertices_.data(), batch_.flipX, batch_.flipY);
  } else {
    Geometry(batch_.picture->texture, batchVertices_.data(),
             static_cast<int>(batchVertices_.size()), batchIndices_.data(),
             static_cast<int>(batchIndices_.size()));
  }
  ++drawCalls_;
  // Clearing keeps the vectors' memory for the next batch. The count of zero is what marks the
  // other batch fields as out of date.
  batchVertices_.clear();
  batchIndices_.clear();
  batch_.sprites = 0;
}

// Whether the quad is an upright rectangle on screen (not turned, sheared or mirrored), which
// can be copied as a rectangle; false when it is too small to see.
bool ScenePainter::Upright(const SDL_Vertex* quad, bool& upright) {
  // The lower left corner with its neighbours along the bottom edge and up the left edge. When
  // this returns false, upright is left unset.
  SDL_FPoint o = quad[0].position, a = quad[1].position, b = quad[3].position;
  float ex = a.x - o.x, ey = a.y - o.y, fx = b.x - o.x, fy = b.y - o.y;
  float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
  if (w < 1e-3f || h < 1e-3f) return false;
  // Screen y runs down: an unmirrored quad turns clockwise from its bottom edge to its left one.
  bool perpendicular = std::fabs(ex * fx + ey * fy) <= 1e-3f * w * h;
  // The sign of the cross product tells the turning sense. A bottom edge of 10, 0 and a left edge
  // of 0, -10 give -100, not mirrored; with the bottom edge at -10, 0 it is 100.
  bool mirrored = ex * fy - ey * fx > 0;
  // Turned rectangles are cheaper as triangles: the software renderer would turn a copy of the
  // whole picture for every draw.
  bool axisAligned = ex > 0 && fy < 0 && std::fabs(ey) <= 1e-3f * w && std::fabs(fx) <= 1e-3f * h;
  upright = perpendicular && !mirrored && axisAligned;
  return true;
}

// The quad must be upright, as two opposite corners are taken for the whole rectangle. Flips are
// passed to SDL because the quad's texture coordinates are not used here.
void ScenePainter::CopyRectangle(const Picture& picture, const Rect& rect, const SDL_Vertex* quad,
                                 bool flipX, bool flipY) {
  SDL_Rect src = SourceRect(picture, rect);
  SDL_FRect dst{quad[0].position.x, quad[2].position.y, quad[1].position.x - quad[0].position.x,
                quad[0].position.y - quad[2].position.y};
  if (software_) {
    // The software renderer cuts the size down to whole pixels, which can lose a sprite's last
    // row; whole edges rounded like the triangles' (a pixel whose centre is inside) never do.
    float left = std::round(dst.x), top = std::round(dst.y);
    // Edges are rounded, not the size: x 10.4 with width 5.2 runs from 10 to 16 and is 6 wide,
    // where cutting the width would leave 5.
    dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_Color c = quad[0].color;
  SDL_SetTextureColorMod(picture.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(picture.texture, c.a);
  SDL_RenderCopyExF(renderer_, picture.texture, &src, &dst, 0, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  fill_.AddRect(renderer_, &dst);
  // The texture is shared by other draws of the picture, so its tint goes back to neutral.
  SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture.texture, 255);
}

// Meshes have no texture: colour comes from the material, times the vertex colours if there is
// exactly one for each vertex. Otherwise those are ignored, which keeps the index into colors in
// range.
void ScenePainter::DrawMesh(MeshRenderer& r) {
  Flush();
  MeshFilter* filter = r.gameObject()->GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
  if (!mesh || mesh->triangles().empty() || !mesh->HasValidTriangles()) return;
  Transform& t = r.transform();
  Color tint = MaterialTint(r);
  const auto& colors = mesh->colors();
  bool perVertex = colors.size() == mesh->vertices().size();
  vertices_.clear();
  for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
    Vector2 p = mapping_.ToPixel(t.TransformPoint(mesh->vertices()[i]));
    SDL_Color c = ToSdlColor(perVertex ? Tint(colors[i], tint) : tint);
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
  }
  if (OutsideView(vertices_.data(), static_cast<int>(vertices_.size()))) return;
  // Without a texture, SDL takes the blend mode from the renderer's draw state.
  SDL_SetRenderDrawBlendMode(renderer_, MaterialBlend(r));
  Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), mesh->triangles().data(),
           static_cast<int>(mesh->triangles().size()));
  ++drawCalls_;
}

// The whole system goes out as one draw, with one quad per visible particle. Without a sprite,
// picture stays null and the particles are plain coloured squares.
void ScenePainter::DrawParticles(ParticleSystemRenderer& r) {
  Flush();
  ParticleSystem* system = r.gameObject()->GetComponent<ParticleSystem>();
  if (!system || system->particleCount() == 0) return;
  const Picture* picture = nullptr;
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (Sprite* sprite = r.sprite.Get(); sprite && sprite->hasTexture()) {
    // Rasterised for the largest size a particle of this system reaches, so that growing
    // particles do not ask for a new picture every frame.
    float largest = system->startSize *
                    std::max({system->sizeOverLifetimeStart, system->sizeOverLifetimeEnd, 0.f});
    // A start size of 0.5 that grows from 1 to 2 times gives a largest size of 1 unit; at 64
    // pixels per unit and a sprite 32 wide the scale is 2. The width is held at 1 or more to avoid
    // dividing by zero.
    float drawScale = mapping_.ToPixels(largest) / std::max(sprite->rect().width, 1.f);
    picture = textures_.Get(sprite->texture(), drawScale);
    if (!picture || picture->nativeWidth <= 0 || picture->nativeHeight <= 0) return;
    const Rect& rect = sprite->rect();
    u0 = rect.x / picture->nativeWidth;
    u1 = rect.xMax() / picture->nativeWidth;
    v0 = rect.y / picture->nativeHeight;
    v1 = rect.yMax() / picture->nativeHeight;
  }
  Color tint = Tint(r.color, MaterialTint(r));
  float w = mapping_.viewport.width * mapping_.scale, h = mapping_.viewport.height * mapping_.scale;
  vertices_.clear();
  indices_.clear();
  for (const Particle& p : system->particles()) {
    if (p.size <= 0) continue;
    Vector2 c = mapping_.ToPixel(system->WorldPosition(p));
    // Particles are upright squares around their centre, so half the size is enough for both the
    // view test and the corners.
    float half = mapping_.ToPixels(p.size) * 0.5f;
    if (c.x + half < 0 || c.y + half < 0 || c.x - half > w || c.y - half > h) continue;
    SDL_Color color = ToSdlColor(Tint(p.color, tint));
    // Skipped particles add no vertices, so the base comes from the vertices so far, not from the
    // particle's index.
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back(SDL_Vertex{{c.x - half, c.y + half}, color, {u0, v1}});
    vertices_.push_back(SDL_Vertex{{c.x + half, c.y + half}, color, {u1, v1}});
    vertices_.push_back(SDL_Vertex{{c.x + half, c.y - half}, color, {u1, v0}});
    vertices_.push_back(SDL_Vertex{{c.x - half, c.y - half}, color, {u0, v0}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  if (vertices_.empty()) return;
  SDL_Texture* texture = picture ? picture->texture : nullptr;
  // SDL reads the blend mode from the texture when there is one and from the draw state when there
  // is none.
  if (texture)
    SDL_SetTextureBlendMode(texture, MaterialBlend(r));
  else
    SDL_SetRenderDrawBlendMode(renderer_, MaterialBlend(r));
  Geometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
  ++drawCalls_;
}

// World text goes through the mapping; screen text reads its position directly as canvas pixels
// and scales it by canvasScale_, which must be set before. Lines are drawn one by one from the
// font cache, outside the sprite batch.
void ScenePainter::DrawText(Text& text) {
  Flush();
  if (text.text.empty() || text.fontSize <= 0) return;
  Transform& t = text.transform();
  Vector2 anchor;
  float pixelSize;
  if (text.space == TextSpace::World) {
    // Font size 50 at 72 pixels per unit gives 36 pixels, times the object's vertical scale. The
    // scale's sign is dropped, so a mirrored parent does not make the size negative.
    anchor = mapping_.ToPixel(t.position());
    // World text is authored at 100 pixels per unit, like the sprites.
    pixelSize = static_cast<float>(text.fontSize) * mapping_.ToPixels(1) / 100.f *
                std::fabs(t.lossyScale().y);
  } else {
    Vector3 p = t.position();
    anchor = Vector2{p.x, p.y} * canvasScale_;
    pixelSize = static_cast<float>(text.fontSize) * canvasScale_;
  }
  // Text this small could not be read, and the test also keeps a size of zero from reaching the
  // font cache.
  if (pixelSize < 3) return;
  TTF_Font* font = fonts_.Font(text.font, text.fontStyle == FontStyle::Bold,
                               static_cast<int>(std::lround(pixelSize)));
  if (!font) return;

  lines_.clear();
  std::size_t start = 0;
  // Splits at line breaks and keeps empty lines, so a break at the end adds one more line that
  // counts in the block's height.
  while (true) {
    std::size_t end = text.text.find('\n', start);
    lines_.push_back(text.text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  float skip = static_cast<float>(TTF_FontLineSkip(font)) * text.lineSpacing;
  // The last line adds its height, not a full skip: three lines with a skip of 20 and a height of
  // 18 take 58 pixels.
  float blockHeight =
      skip * static_cast<float>(lines_.size() - 1) + static_cast<float>(TTF_FontHeight(font));
  // The alignment counts row by row through a grid of three: 5 gives column 2 and row 1, which is
  // right and middle.
  int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  // Row 0 hangs the block from the anchor, row 1 centres it there and row 2 sets its bottom on it.
  // Columns below work the same way, but with each line's own width.
  float top = anchor.y - blockHeight * 0.5f * static_cast<float>(row);
  SDL_Color c = ToSdlColor(Tint(text.color, MaterialTint(text)));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TextLinePicture* line = fonts_.Line(font, lines_[i]);
    // A line without a picture is passed over, but the later ones keep their places because the
    // offset comes from i.
    if (!line) continue;
    float w = static_cast<float>(line->width), h = static_cast<float>(line->height);
    SDL_FRect dst{anchor.x - w * 0.5f * static_cast<float>(column),
                  top + skip * static_cast<float>(i), w, h};
    // The cached line is requested without a colour, so the tint is set before each copy.
    SDL_SetTextureColorMod(line->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line->texture, c.a);
    SDL_RenderCopyF(renderer_, line->texture, nullptr, &dst);
    fill_.AddRect(renderer_, &dst);
    ++drawCalls_;
  }
}

}  // namespace ember
