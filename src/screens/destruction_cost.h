#pragma once
// What a round's fire costs: fifty million kronor for the school's repair, whatever happened,
// plus 16 200 kronor for every burning tile, and how many of an everyday item that would buy.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace ember {

class PriceTableItem;

struct DestructionCost {
  static constexpr float kCostPerFire = 16200.0f;
  static constexpr double kBaseCost = 50'000'000.0;

  // The tiles' part is a float product, widened before the base is added.
  static double Cost(float fires);
  // How many items of `price` the cost buys, truncated; beyond the range of an int it stays at
  // the largest int instead of wrapping to a negative count.
  static std::int32_t Count(double cost, float price);
  // Whether the tiles alone (without the base) pay for one item.
  static bool TilesPayForOne(float fires, float price);

  // Up to ten uniform picks from `table` (each with `pick(count)` → 0…count−1), stopping at the
  // first the tiles alone pay for; the tenth pick is kept either way. Null for an empty table.
  static const PriceTableItem* ChooseItem(std::span<const PriceTableItem* const> table, float fires,
                                          const std::function<int(int)>& pick);

  // "Förstörelse: 50.048.600 kr".
  static std::string CostLine(double cost);
  // "Vilket motsvarar ca 200 pizzor" (the singular name for exactly one).
  static std::string ItemLine(std::int32_t count, const PriceTableItem& item);
};

}  // namespace ember
