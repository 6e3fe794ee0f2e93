/*
 * Finds font files by family, opens them at a pixel size and keeps rendered lines of text as
 * textures. A caller takes a font from Font and hands it to Line, and both answer from their maps
 * when they can. Line marks each picture it returns and EndFrame destroys those left unmarked, so
 * a returned pointer must not be held across frames without asking again. The cache owns the fonts
 * and textures it hands out.
 */
#include "platform/render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/data/asset_paths.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include "platform/engine/debug.h"

namespace ember {

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0)
    Debug::LogError(std::string("TTF_Init: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // This has to run while the renderer still exists: SDL_DestroyRenderer frees its textures
  // itself, and these would then be freed twice.
  for (auto& [key, line] : lines_) SDL_DestroyTexture(line.picture.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

#ifdef __EMSCRIPTEN__

// A web page has no fontconfig: the fonts ship with the game's data, as "fonts/DejaVuSans.ttf"
// and "fonts/DejaVuSans-Bold.ttf" for the family "DejaVu Sans". A family not shipped falls
// back to DejaVu Sans, as fontconfig would fall back to some font.
std::string FontCache::FindFontFile(const std::string& family, bool bold) {
  // Whitespace is dropped to form the file name, so "DejaVu Sans" in bold becomes
  // "fonts/DejaVuSans-Bold.ttf". An empty result means there is no such file.
  auto fileFor = [bold](std::string name) -> std::string {
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](unsigned char c) { return std::isspace(c) != 0; }),
               name.end());
    Result<std::filesystem::path> path =
        ResolveAssetPath("fonts/" + name + (bold ? "-Bold" : "") + ".ttf");
    return path && std::filesystem::exists(*path) ? path->string() : std::string();
  };
  std::string file = fileFor(family);
  return file.empty() ? fileFor("DejaVu Sans") : file;
}

#else

namespace {

// Our own fontconfig setup, freed at exit (the library's global one never is).
FcConfig* FontConfig() {
  struct Holder {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~Holder() {
      if (config) FcConfigDestroy(config);
    }
  };
  // Built on the first call and shared by later ones, so the installed fonts are scanned once.
  static Holder holder;
  return holder.config;
}

}  // namespace

std::string FontCache::FindFontFile(const std::string& family, bool bold) {
  FcConfig* config = FontConfig();
  if (!config) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Both substitutions must come before the match: the first applies the configured rules and the
  // second fills in what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  // The path points into memory owned by the match, so it is copied before the match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

#endif

TTF_Font* FontCache::Font(const std::string& family, bool bold, int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  auto key = std::make_tuple(family, bold, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::string fileKey = family + (bold ? "|bold" : "|regular");
  auto file = files_.find(fileKey);
  // An empty answer is stored too, so a missing family is searched for and logged once per weight,
  // not once per size or frame.
  if (file == files_.end()) {
    file = files_.emplace(fileKey, FindFontFile(family, bold)).first;
    if (file->second.empty()) Debug::LogError("Could not find font: " + family);
  }
  TTF_Font* font = file->second.empty() ? nullptr : TTF_OpenFont(file->second.c_str(), pixelSize);
  if (!file->second.empty() && !font)
    Debug::LogError("Could not open font " + file->second + ": " + TTF_GetError());
  // A null font is stored as well, so a file that failed to open is not tried again on each
  // request.
  fonts_[key] = font;
  return font;
}

const TextLinePicture* FontCache::Line(TTF_Font* font, const std::string& line) {
  if (!font || line.empty()) return nullptr;
  // The font pointer stands for family, weight and size, so the same text at another size gets its
  // own picture.
  auto key = std::make_pair(font, line);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    // Rendered in white because colour modulation multiplies: white takes on whatever tint the
    // drawing code sets.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    // Failures are not stored, so the next request for this line tries again.
    if (!surface) return nullptr;
    ++rasterisations_;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextLinePicture picture{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    it = lines_.emplace(key, CachedLine{picture, false}).first;
  }
  it->second.used = true;
  return &it->second.picture;
}

// Meant to be called once per frame, after drawing. A line last requested in frame 1 survives that
// frame's call, which clears its mark, and is destroyed by the call in frame 2.
void FontCache::EndFrame() {
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.picture.texture);
      it = lines_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace ember
