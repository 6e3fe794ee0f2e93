// ember-outlines: makes the outlines of every sprite picture at build time, so that the game
// does not decode its pictures to load its sprites (see sprite_outline_cache.h).
//   ember-outlines ASSETS_DIR OUTPUT_FILE
// Every SVG and PNG file under ASSETS_DIR gets its size and the outline of the whole picture;
// every region file under sprites/ without an outline of its own gets the outline of its region.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/picture_pixels.h"
#include "platform/render/sprite_outline_cache.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace ember;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

struct Decoded {
  PictureKey key;
  std::unique_ptr<PicturePixels> pixels;
};

class Outliner {
 public:
  explicit Outliner(fs::path assets) : assets_(std::move(assets)) {}

  // The picture, decoded once and added to the cache with its size; null when it is none.
  const Decoded* Picture(const fs::path& file) {
    fs::path key = file.lexically_normal();
    if (auto it = decoded_.find(key); it != decoded_.end()) return it->second.get();
    std::string bytes = ReadFile(key);
    std::string error;
    auto decoded = std::make_unique<Decoded>();
    decoded->key = PictureKey::Of(bytes);
    decoded->pixels = PicturePixels::Decode(bytes, key.extension().string(), error);
    if (!decoded->pixels) {
      std::fprintf(stderr, "ember-outlines: %s: %s\n", key.string().c_str(), error.c_str());
      decoded.reset();
    } else {
      cache_.Add(decoded->key, decoded->pixels->width(), decoded->pixels->height());
    }
    return (decoded_[key] = std::move(decoded)).get();
  }

  void AddOutline(const Decoded& picture, const OutlineRegion& region) {
    CachedPicture& cached = *const_cast<CachedPicture*>(cache_.Find(picture.key));
    if (cached.Find(region)) return;
    cached.outlines.emplace_back(
        region, picture.pixels->Outline(region.rect, region.pivot, region.pixelsPerUnit));
  }

  // A picture drawn whole, as the sprite loader makes it from an SVG or PNG file.
  void AddWholePicture(const fs::path& file) {
    if (const Decoded* picture = Picture(file)) {
      const float w = static_cast<float>(picture->pixels->width());
      const float h = static_cast<float>(picture->pixels->height());
      AddOutline(*picture, {Rect{0, 0, w, h}, {0.5f, 0.5f}, 100});
    }
  }

  // A region file ("type": "Sprite"); files the loader would refuse, or that bring their own
  // outline, are left to it.
  void AddRegionFile(const fs::path& file) {
    json doc = json::parse(ReadFile(file), nullptr, false);
    if (!doc.is_object() || doc.value("type", json()) != "Sprite") return;
    auto fields = doc.find("fields");
    if (fields == doc.end() || !fields->is_object() || fields->contains("physicsShape")) return;
    try {
      const json& rect = fields->at("rect");
      OutlineRegion region;
      region.rect = Rect{rect.at("x").get<float>(), rect.at("y").get<float>(),
                         rect.at("width").get<float>(), rect.at("height").get<float>()};
      if (auto pivot = fields->find("pivot"); pivot != fields->end())
        region.pivot = {pivot->at(0).get<float>(), pivot->at(1).get<float>()};
      region.pixelsPerUnit = fields->value("pixelsPerUnit", 100.0f);
      const Decoded* picture = Picture(assets_ / fields->at("texture").get<std::string>());
      const Rect& r = region.rect;
      if (!picture || !(region.pixelsPerUnit > 0) || r.x < 0 || r.y < 0 || r.width <= 0 ||
          r.height <= 0 || r.xMax() > static_cast<float>(picture->pixels->width()) ||
          r.yMax() > static_cast<float>(picture->pixels->height()) ||
          r.x != static_cast<float>(static_cast<int>(r.x)) ||
          r.y != static_cast<float>(static_cast<int>(r.y)) ||
          r.width != static_cast<float>(static_cast<int>(r.width)) ||
          r.height != static_cast<float>(static_cast<int>(r.height)))
        return;
      AddOutline(*picture, region);
    } catch (const json::exception&) {
      // Not a region this tool understands: the loader reports what is wrong with it.
    }
  }

  const SpriteOutlineCache& cache() const { return cache_; }

 private:
  fs::path assets_;
  std::map<fs::path, std::unique_ptr<Decoded>> decoded_;
  SpriteOutlineCache cache_;
};

bool IsPicture(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg" || ext == ".png";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ember-outlines ASSETS_DIR OUTPUT_FILE\n");
    return 2;
  }
  const fs::path assets = argv[1], output = argv[2];
  Outliner outliner(assets);
  for (const fs::path& file : FilesUnder(assets))
    if (IsPicture(file)) outliner.AddWholePicture(file);
  for (const fs::path& file : FilesUnder(assets / "sprites"))
    if (file.extension() == ".json") outliner.AddRegionFile(file);

  // Written aside and moved into place, so a cut-short build leaves no half file behind.
  fs::path partial = output;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << outliner.cache().Text();
    if (!out) {
      std::fprintf(stderr, "ember-outlines: cannot write %s\n", partial.string().c_str());
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(partial, output, ec);
  if (ec) {
    std::fprintf(stderr, "ember-outlines: cannot write %s: %s\n", output.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  std::printf("ember-outlines: %zu pictures\n", outliner.cache().size());
  return 0;
}
