/*
 * Turns a number of burning tiles into a sum in kronor and into a count of everyday items.
 * ChooseItem selects by what the tiles alone would buy, while Count divides whatever cost it is
 * handed, base included if the caller added it. CostLine and ItemLine only format those results.
 */
#include "screens/destruction_cost.h"

#include <cmath>
#include <limits>

#include "platform/format/number_format.h"
#include "platform/format/string_format.h"
#include "screens/price_table_item.h"

namespace ember {

double DestructionCost::Cost(float fires) {
  float tiles = fires * kCostPerFire;
  return static_cast<double>(tiles) + kBaseCost;
}

std::int32_t DestructionCost::Count(double cost, float price) {
  // For example, 50,453,600 kr at 120,000 kr each is 420.4, which counts as 420.
  double count = std::trunc(cost / static_cast<double>(price));
  // Negated so that NaN, which fails every comparison, lands here and never reaches the integer
  // cast.
  if (!(count > std::numeric_limits<std::int32_t>::min())) {
    return count < 0 ? std::numeric_limits<std::int32_t>::min() : 0;  // NaN counts nothing
  }
  if (count >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(count);
}

bool DestructionCost::TilesPayForOne(float fires, float price) {
  // trunc(q) >= 1 is q >= 1; a NaN quotient pays for nothing.
  float quotient = fires * kCostPerFire / price;
  return quotient >= 1.0f;
}

const PriceTableItem* DestructionCost::ChooseItem(std::span<const PriceTableItem* const> table,
                                                  float fires,
                                                  const std::function<int(int)>& pick) {
  if (table.empty()) return nullptr;
  const PriceTableItem* unit = nullptr;
  for (int attempt = 0; attempt < 10; ++attempt) {
    // A null entry uses up an attempt, and a null tenth pick is returned as null.
    unit = table[static_cast<size_t>(pick(static_cast<int>(table.size())))];
    if (unit != nullptr && TilesPayForOne(fires, unit->CostInSEK)) break;
  }
  return unit;
}

std::string DestructionCost::CostLine(double cost) {
  return "Förstörelse: " + FormatNumber(cost, "N0", Culture::German()) + " kr";
}

std::string DestructionCost::ItemLine(std::int32_t count, const PriceTableItem& item) {
  const std::string& name = count == 1 ? item.GetSingularName() : item.Name;
  return Format("Vilket motsvarar ca {0} {1}", FormatInteger(count, "N0", Culture::German()), name);
}

}  // namespace ember
