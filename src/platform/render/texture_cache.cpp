/*
 * Loads pictures as SDL textures and keeps them by path and size. Get serves an SVG from a stepped
 * scale at first, and from a picture of exactly the wanted size once that size has held for some
 * frames; other files have one size. Both ways end in Load, which makes the texture, marks its
 * opaque cells and records the native size that Exact depends on. The frame counter ties this
 * together: Get stamps entries with it, and EndFrame advances it and drops SVG textures that went
 * unused.
 */
#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/render/svg_size.h"

namespace ember {
namespace {

// Limits each side of a rasterised SVG.
constexpr int kMaxTextureSide = 4096;

// Only the characters of `s` are lowered, so the suffix must be given in lower case: "A.SVG"
// matches ".svg". The length test comes first because stepping back past the start of a short
// string is undefined.
bool EndsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && std::equal(s.end() - static_cast<long>(n), s.end(), suffix,
                                     [](char a, char b) { return std::tolower(a) == b; });
}

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return in ? bytes.str() : std::string();
}

// Draws at exactW x exactH when these are above 0, else at the native size times `scale`, rounded
// up. The caller owns the surface; null means failure, with the reason left in SDL's error text.
SDL_Surface* LoadSvg(const std::filesystem::path& file, float scale, int exactW, int exactH,
                     float& nativeW, float& nativeH) {
  std::string text = ReadFile(file);
  if (text.empty()) {
    // Load reports IMG_GetError, which is SDL's own error text, so the reason set here reaches the
    // warning.
    SDL_SetError("cannot read the file");
    return nullptr;
  }
  // SDL does not copy this memory, so `text` has to live until rw is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  // The native size is read from the file when it says so plainly; otherwise the picture is
  // drawn once at its own size to learn it.
  SDL_Surface* native = nullptr;
  if (std::optional<SvgSize> declared = ReadSvgSize(text)) {
    nativeW = static_cast<float>(declared->width);
    nativeH = static_cast<float>(declared->height);
  } else {
    native = IMG_LoadSVG_RW(rw);
    if (!native) {
      SDL_RWclose(rw);
      return nullptr;
    }
    nativeW = static_cast<float>(native->w);
    nativeH = static_cast<float>(native->h);
  }
  int w = std::clamp(exactW > 0 ? exactW : static_cast<int>(std::ceil(nativeW * scale)), 1,
                     kMaxTextureSide);
  int h = std::clamp(exactH > 0 ? exactH : static_cast<int>(std::ceil(nativeH * scale)), 1,
                     kMaxTextureSide);
  // At native size a surface drawn above to learn the size is used as it is. When the size was
  // declared, nothing has been drawn yet and this is the only drawing.
  if (w == static_cast<int>(nativeW) && h == static_cast<int>(nativeH)) {
    if (!native) native = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return native;
  }
  SDL_FreeSurface(native);
  // Drawing the native picture has moved the read position, so the second drawing has to start
  // from the beginning again.
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return sized;
}

// Which cells of the picture are fully opaque, and whether all of it is.
void FindOpaqueCells(SDL_Surface* surface, Picture& picture) {
  const int cell = Picture::kCell;
  // Rounded up, so a partly filled cell at the right or bottom edge counts: with cells of 16
  // pixels, a width of 100 gives 7.
  picture.cellsX = (surface->w + cell - 1) / cell;
  picture.cellsY = (surface->h + cell - 1) / cell;
  std::size_t cells = static_cast<std::size_t>(picture.cellsX) * picture.cellsY;
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) {
    picture.opaqueCells.assign(cells, 1);
    picture.opaque = true;
    return;
  }
  // Cells start as not opaque, and stay so when the surface cannot be converted or locked.
  picture.opaqueCells.assign(cells, 0);
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  if (SDL_LockSurface(argb) == 0) {
    // The pixels can be read now, so the test is turned round: each cell counts as opaque until
    // one pixel below full alpha clears it.
    std::fill(picture.opaqueCells.begin(), picture.opaqueCells.end(), 1);
    for (int y = 0; y < argb->h; ++y) {
      // Rows are stepped in bytes by pitch, as a row may be padded beyond its pixels.
      const auto* row = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
      std::uint8_t* cellRow =
          &picture.opaqueCells[static_cast<std::size_t>(y / cell) * picture.cellsX];
      for (int x = 0; x < argb->w; ++x)
        if ((row[x] >> 24) != 0xff) cellRow[x / cell] = 0;
    }
    SDL_UnlockSurface(argb);
    picture.opaque = std::all_of(picture.opaqueCells.begin(), picture.opaqueCells.end(),
                                 [](std::uint8_t c) { return c != 0; });
  }
  // Only the converted copy is freed here; `surface` still belongs to Load.
  if (argb != surface) SDL_FreeSurface(argb);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run before the SDL renderer is destroyed, because that frees the renderer's textures as
// well.
TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::Clear() {
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.picture.texture);
  for (auto& [key, entry] : exact_) SDL_DestroyTexture(entry.picture.texture);
  pictures_.clear();
  exact_.clear();
}

// Call once per frame: the steady count in Get and the age of entries are both measured in these
// steps. Pointers returned by Get may be gone afterwards.
void TextureCache::EndFrame() {
  ++frame_;
  auto drop = [&](auto& pictures) {
    for (auto it = pictures.begin(); it != pictures.end();) {
      // Pictures that are not SVG have a single size and stay until Clear.
      if (it->second.svg && frame_ - it->second.lastUsed > kUnusedFramesKept) {
        SDL_DestroyTexture(it->second.picture.texture);
        it = pictures.erase(it);
      } else {
        ++it;
      }
    }
  };
  drop(pictures_);
  drop(exact_);
}

float TextureCache::BucketScale(float scale) {
  // Written this way round so that NaN gets 1 as well as zero and negative scales.
  if (!(scale > 0)) return 1;
  // Quarter-octave steps: 1, 1.19, 1.41, 1.68, 2, ...
  float steps = std::ceil(std::log2(scale) * 4 - 1e-4f);
  return std::exp2(steps / 4);
}

const Picture* TextureCache::Get(const std::string& path, float scale) {
  bool svg = EndsWith(path, ".svg");
  if (svg && scale > 0) {
    // Kept for each step, so that one file drawn at two far-apart sizes is steady at both.
    Steady& steady = steady_[{path, BucketScale(scale)}];
    bool same = std::fabs(scale - steady.scale) <= 1e-4f * scale;
    if (steady.frame != frame_) {
      // Counts the frames that asked for the same scale; a change starts again at 0. Without this
      // wait a zoom would rasterise the file anew for each size it passes through.
      steady.frames = same ? steady.frames + 1 : 0;
      steady.scale = scale;
      steady.frame = frame_;
    } else if (!same) {
      steady.frames = -1;  // two sizes in one frame: neither is steady
    }
    if (steady.frames >= kSteadyFrames)
      if (const Picture* exact = Exact(path, scale)) return exact;
  }
  float bucket = svg ? BucketScale(scale) : 1;
  auto it = pictures_.find({path, bucket});
  if (it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.picture;
  }
  // Checked after the lookup, so sizes loaded before a failure are still served.
  if (failed_.count(path)) return nullptr;
  return Load(path, svg, bucket);
}

// The picture of exactly the size `scale` asks for; null when that is the step's size anyway
// or the file's size is not known yet (it is once any size of it was loaded).
const Picture* TextureCache::Exact(const std::string& path, float scale) {
  auto native = native_.find(path);
  if (native == native_.end()) return nullptr;
  auto [nw, nh] = native->second;
  int w = std::clamp(static_cast<int>(std::lround(nw * scale)), 1, kMaxTextureSide);
  int h = std::clamp(static_cast<int>(std::lround(nh * scale)), 1, kMaxTextureSide);
  float bucket = BucketScale(scale);
  // For a native 100 x 100 picture, scale 1.5 wants 150 while its step gives 169, so an exact one
  // is worth loading. At scale 2 both are 200, and Get goes on to the step's picture.
  if (w == static_cast<int>(std::ceil(nw * bucket)) &&
      h == static_cast<int>(std::ceil(nh * bucket)))
    return nullptr;
  auto it = exact_.find({path, w, h});
  if (it != exact_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.picture;
  }
  if (failed_.count(path)) return nullptr;
  return Load(path, true, scale, w, h);
}

const Picture* TextureCache::Load(const std::string& path, bool svg, float bucket, int exactWidth,
                                  int exactHeight) {
  Result<std::filesystem::path> resolved = ResolveAssetPath(path);
  std::filesystem::path file = resolved ? *resolved : std::filesystem::path{};
  float nativeW = 0, nativeH = 0;
  SDL_Surface* surface = nullptr;
  if (resolved) {
    if (svg) {
      surface = LoadSvg(file, bucket, exactWidth, exactHeight, nativeW, nativeH);
    } else {
      surface = IMG_Load(file.c_str());
      if (surface) {
        nativeW = static_cast<float>(surface->w);
        nativeH = static_cast<float>(surface->h);
      }
    }
  }
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    // Recorded by path, whatever the size, so that a broken file is not read and logged again on
    // every frame.
    failed_[path] = true;
    Debug::LogWarning("Could not load picture: " + path + " (" +
                      (resolved ? std::string(IMG_GetError()) : resolved.error()) + ")");
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Picture picture;
  picture.texture = texture;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.nativeWidth = nativeW;
  picture.nativeHeight = nativeH;
  // Rounding and clamping can shift the real scale: a surface 50 wide from a native width of 33
  // gives 1.515 where 1.5 was asked.
  picture.scale = exactWidth > 0 && nativeW > 0 ? static_cast<float>(surface->w) / nativeW : bucket;
  picture.exact = exactWidth > 0;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(texture, &mode);
  picture.scaleMode = static_cast<int>(mode);
  // Reads the surface's pixels, so it has to come before the surface is freed.
  FindOpaqueCells(surface, picture);
  SDL_FreeSurface(surface);
  native_[path] = {nativeW, nativeH};
  // Get and Exact come here only after a failed lookup. Storing over a live entry would lose its
  // texture without destroying it.
  Entry& entry =
      exactWidth > 0 ? exact_[{path, exactWidth, exactHeight}] : pictures_[{path, bucket}];
  entry = Entry{std::move(picture), frame_, svg};
  return &entry.picture;
}

}  // namespace ember
