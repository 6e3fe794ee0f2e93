/*
 * Builds an object from a RoundResult and dumps it without indentation. Keys keep the order they
 * are added in, so reordering the assignments changes the text even when the values are equal.
 */
#include "app/round_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace ember::app {
namespace {

// Three decimals are plenty for distances and times, and keep the lines short.
double Rounded(double value) {
  // Works in double, so a float's widening tail goes too: 0.1f arrives as 0.100000001 and leaves
  // as 0.1.
  return std::round(value * 1000) / 1000;
}

nlohmann::ordered_json ToJson(const RoundResult& r) {
  nlohmann::ordered_json j;
  j["round"] = r.round;
  j["seed"] = r.seed;
  j["bot"] = r.bot;
  j["outcome"] = r.outcome;
  j["distance"] = Rounded(r.distance);
  j["seconds"] = Rounded(r.seconds);
  j["fires"] = r.fires;
  j["pickups"] = r.pickups;
  j["record"] = Rounded(r.record);
  j["sections"] = r.sections;
  // The key is written either way: null without texts, while a missing item becomes an empty
  // string.
  if (r.texts) {
    j["texts"] = {{"title", r.texts->title},
                  {"distance", r.texts->distance},
                  {"record", r.texts->record},
                  {"cost", r.texts->cost},
                  {"item", r.texts->item.value_or("")}};
  } else {
    j["texts"] = nullptr;
  }
  j["stats"] = {{"boosts", r.stats.boosts},
                {"explosions", r.stats.explosions},
                {"sprinklerHits", r.stats.sprinklerHits},
                {"tilesBurned", r.stats.tilesBurned},
                {"tilesExtinguished", r.stats.tilesExtinguished},
                {"chunksBuilt", r.stats.chunksBuilt},
                {"fixedSteps", r.stats.fixedSteps},
                {"frames", r.stats.frames}};
  // Made an array explicitly, so a round without sections gives [] and not null.
  nlohmann::ordered_json perSection = nlohmann::ordered_json::array();
  for (const SectionStats& s : r.sectionStats)
    perSection.push_back({{"tilesBurned", s.tilesBurned},
                          {"explosions", s.explosions},
                          {"sprinklerHits", s.sprinklerHits}});
  j["sectionStats"] = std::move(perSection);
  return j;
}

}  // namespace

std::string RoundJsonLine(const RoundResult& result) {
  // Line breaks inside strings are escaped, so the result stays one line; text that isn't valid
  // UTF-8 makes dump throw.
  return ToJson(result).dump();
}

}  // namespace ember::app
