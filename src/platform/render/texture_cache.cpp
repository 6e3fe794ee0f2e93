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

constexpr int kMaxTextureSide = 4096;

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

SDL_Surface* LoadSvg(const std::filesystem::path& file, float scale, float& nativeW,
                     float& nativeH) {
  std::string text = ReadFile(file);
  if (text.empty()) {
    SDL_SetError("cannot read the file");
    return nullptr;
  }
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
  int w = std::clamp(static_cast<int>(std::ceil(nativeW * scale)), 1, kMaxTextureSide);
  int h = std::clamp(static_cast<int>(std::ceil(nativeH * scale)), 1, kMaxTextureSide);
  if (w == static_cast<int>(nativeW) && h == static_cast<int>(nativeH)) {
    if (!native) native = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return native;
  }
  SDL_FreeSurface(native);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return sized;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::Clear() {
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.picture.texture);
  pictures_.clear();
}

void TextureCache::EndFrame() {
  ++frame_;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.svg && frame_ - it->second.lastUsed > kUnusedFramesKept) {
      SDL_DestroyTexture(it->second.picture.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

float TextureCache::BucketScale(float scale) {
  if (!(scale > 0)) return 1;
  // Quarter-octave steps: 1, 1.19, 1.41, 1.68, 2, ...
  float steps = std::ceil(std::log2(scale) * 4 - 1e-4f);
  return std::exp2(steps / 4);
}

const Picture* TextureCache::Get(const std::string& path, float scale) {
  bool svg = EndsWith(path, ".svg");
  float bucket = svg ? BucketScale(scale) : 1;
  auto it = pictures_.find({path, bucket});
  if (it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.picture;
  }
  if (failed_.count(path)) return nullptr;
  return Load(path, svg, bucket);
}

const Picture* TextureCache::Load(const std::string& path, bool svg, float bucket) {
  Result<std::filesystem::path> resolved = ResolveAssetPath(path);
  std::filesystem::path file = resolved ? *resolved : std::filesystem::path{};
  float nativeW = 0, nativeH = 0;
  SDL_Surface* surface = nullptr;
  if (resolved) {
    if (svg) {
      surface = LoadSvg(file, bucket, nativeW, nativeH);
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
    failed_[path] = true;
    Debug::LogWarning("Could not load picture: " + path + " (" +
                      (resolved ? std::string(IMG_GetError()) : resolved.error()) + ")");
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Picture picture{texture, surface->w, surface->h, nativeW, nativeH, bucket};
  SDL_FreeSurface(surface);
  Entry& entry = pictures_[{path, bucket}];
  entry = Entry{picture, frame_, svg};
  return &entry.picture;
}

}  // namespace ember
