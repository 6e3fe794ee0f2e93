/*
 * Holds picture sizes and outlines by picture content and moves them to and from JSON text. Text
 * writes the fields that Read takes back through ReadPicture, so their names and order of numbers
 * have to agree. A lookup has two steps: the content key finds the picture, then the region finds
 * its outline. OfAssetRoot shares one cache per asset folder between threads.
 */
#include "platform/render/sprite_outline_cache.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/data/asset_paths.h"

namespace ember {
namespace {

using nlohmann::json;

// Padded with zeros to 16 digits, so 255 gives 00000000000000ff; the 17th byte is for the
// terminator.
std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Any fault of the file makes the whole file unbelievable: json throws, Read catches.
CachedPicture ReadPicture(const json& p, PictureKey& key) {
  std::string hash = p.at("hash").get<std::string>();
  std::size_t used = 0;
  key.hash = std::stoull(hash, &used, 16);
  // stoull stops at the first character that is no hex digit: "9fzz" would pass as 9f, but used is
  // then 2 of 4 and the entry is refused.
  if (used != hash.size()) throw std::invalid_argument("hash");
  key.bytes = p.at("bytes").get<std::size_t>();
  CachedPicture picture;
  picture.width = p.at("width").get<int>();
  picture.height = p.at("height").get<int>();
  for (const json& o : p.at("outlines")) {
    OutlineRegion region;
    const json& r = o.at("rect");
    region.rect = Rect{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                       r.at(3).get<float>()};
    region.pivot = {o.at("pivot").at(0).get<float>(), o.at("pivot").at(1).get<float>()};
    region.pixelsPerUnit = o.at("pixelsPerUnit").get<float>();
    const json& flat = o.at("points");
    // The loop below reads pairs, and operator[] on a const json array does not check its index,
    // so an odd count must stop here.
    if (flat.size() % 2 != 0) throw std::invalid_argument("points");
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < flat.size(); i += 2)
      points.push_back({flat[i].get<float>(), flat[i + 1].get<float>()});
    picture.outlines.emplace_back(region, std::move(points));
  }
  return picture;
}

}  // namespace

PictureKey PictureKey::Of(std::string_view content) {
  std::uint64_t h = 1469598103934665603ull;
  // Unsigned, since a signed char would spread bytes from 0x80 up into the high bits. Keys in a
  // written file match only while this arithmetic stays the same.
  for (unsigned char c : content) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return {h, content.size()};
}

const std::vector<Vector2>* CachedPicture::Find(const OutlineRegion& region) const {
  // The result points into outlines, so adding an outline can leave it dangling.
  for (const auto& [made, points] : outlines)
    if (made == region) return &points;
  return nullptr;
}

bool SpriteOutlineCache::Read(const std::filesystem::path& file) {
  pictures_.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  try {
    if (doc.is_discarded() || doc.at("format").get<int>() != kFormat) return false;
    for (const json& p : doc.at("pictures")) {
      PictureKey key;
      CachedPicture picture = ReadPicture(p, key);
      // When a key occurs twice, the later entry replaces the earlier one.
      pictures_[key] = std::move(picture);
    }
  } catch (const std::exception&) {
    // Entries read before the fault go too, so a caller gets the whole file or nothing.
    pictures_.clear();
    return false;
  }
  return true;
}

std::string SpriteOutlineCache::Text() const {
  json pictures = json::array();
  // The map runs in key order, so the order in which pictures were added does not show in the
  // text.
  for (const auto& [key, picture] : pictures_) {
    json outlines = json::array();
    for (const auto& [region, points] : picture.outlines) {
      json flat = json::array();
      for (Vector2 p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
      }
      const Rect& r = region.rect;
      outlines.push_back({{"rect", {r.x, r.y, r.width, r.height}},
                          {"pivot", {region.pivot.x, region.pivot.y}},
                          {"pixelsPerUnit", region.pixelsPerUnit},
                          {"points", flat}});
    }
    pictures.push_back({{"hash", Hex(key.hash)},
                        {"bytes", key.bytes},
                        {"width", picture.width},
                        {"height", picture.height},
                        {"outlines", outlines}});
  }
  json doc = {{"format", kFormat}, {"pictures", pictures}};
  return doc.dump(1) + "\n";
}

const CachedPicture* SpriteOutlineCache::Find(PictureKey key) const {
  auto it = pictures_.find(key);
  return it == pictures_.end() ? nullptr : &it->second;
}

CachedPicture& SpriteOutlineCache::Add(PictureKey key, int width, int height) {
  // A key that is already there gets the new size but keeps its outlines.
  CachedPicture& picture = pictures_[key];
  picture.width = width;
  picture.height = height;
  return picture;
}

const SpriteOutlineCache& SpriteOutlineCache::OfAssetRoot() {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::unique_ptr<SpriteOutlineCache>> byRoot;
  std::filesystem::path root = AssetRoot();
  std::lock_guard lock(mutex);
  std::unique_ptr<SpriteOutlineCache>& cache = byRoot[root];
  // A failed Read still leaves an empty cache in the map, so the folder is not tried again. The
  // lock is held while reading, so a second thread waits for the finished cache.
  if (!cache) {
    cache = std::make_unique<SpriteOutlineCache>();
    cache->Read(root / kFileName);
  }
  return *cache;
}

}  // namespace ember
