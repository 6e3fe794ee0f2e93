// The result screen's arithmetic: the cost of a round's fire, what it would buy, and the
// everyday items it is compared with.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "platform/data/asset_cache.h"
#include "platform/engine/engine.h"
#include "screens/destruction_cost.h"
#include "screens/price_table_item.h"

namespace ember {
namespace {

// Items are objects (they cannot be copied); each test keeps its own in a list.
struct Items {
  std::vector<std::unique_ptr<PriceTableItem>> owned;
  PriceTableItem& Add(std::string name, std::string singular, float price) {
    auto& item = *owned.emplace_back(std::make_unique<PriceTableItem>());
    item.Name = std::move(name);
    item.NameInSingular = std::move(singular);
    item.CostInSEK = price;
    return item;
  }
};

TEST(DestructionCost, CostLinesForTheTilesThatBurn) {
  struct Case {
    float fires;
    const char* line;
  } cases[] = {
      {1, "Förstörelse: 50.016.200 kr"},
      {3, "Förstörelse: 50.048.600 kr"},
      {1000, "Förstörelse: 66.200.000 kr"},
      // The tiles' part is a float product: 123 457 × 16 200 is not exact in a float.
      {123457, "Förstörelse: 2.050.003.456 kr"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DestructionCost::CostLine(DestructionCost::Cost(c.fires)), c.line) << c.fires;
  }
}

TEST(DestructionCost, CountsWhatTheCostWouldBuy) {
  double cost = DestructionCost::Cost(3);
  EXPECT_EQ(DestructionCost::Count(cost, 250000), 200);  // 200.19 truncated
  // Divided in doubles: 2.99999994 stays below 3, where a float quotient would round up.
  EXPECT_EQ(DestructionCost::Count(DestructionCost::Cost(1), 16672067), 2);
  Items items;
  PriceTableItem& house = items.Add("villor", "villa", 5000000);
  EXPECT_EQ(DestructionCost::ItemLine(DestructionCost::Count(cost, 250000), house),
            "Vilket motsvarar ca 200 villor");
  EXPECT_EQ(DestructionCost::ItemLine(1, house), "Vilket motsvarar ca 1 villa");
  PriceTableItem& shoes = items.Add("par sneakers", "", 1299);
  EXPECT_EQ(DestructionCost::ItemLine(1, shoes), "Vilket motsvarar ca 1 par sneakers");
  EXPECT_EQ(DestructionCost::ItemLine(1234, shoes), "Vilket motsvarar ca 1.234 par sneakers");
  // A count past the largest int stays there instead of turning negative.
  EXPECT_EQ(DestructionCost::Count(1e12, 1), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(DestructionCost::Count(cost, std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(DestructionCost, ChoosesAnItemTheTilesPayFor) {
  Items items;
  PriceTableItem& coffee = items.Add("koppar kaffe", "kopp kaffe", 38);
  PriceTableItem& car = items.Add("elbilar", "elbil", 449000);
  const PriceTableItem* table[] = {&car, &coffee};
  // Picks car, car, coffee: the third is the first the tiles alone pay for.
  std::vector<int> picks = {0, 0, 1, 0};
  size_t next = 0;
  int calls = 0;
  auto pick = [&](int count) {
    EXPECT_EQ(count, 2);
    ++calls;
    return picks[next++ % picks.size()];
  };
  EXPECT_EQ(DestructionCost::ChooseItem(table, 10, pick), &coffee);
  EXPECT_EQ(calls, 3);

  // Nothing is paid for by one tile (16 200 kr): ten picks, the tenth is kept.
  next = 0;
  calls = 0;
  picks = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PriceTableItem& villa = items.Add("villor", "villa", 5000000);
  const PriceTableItem* dear[] = {&car, &villa};
  picks[9] = 1;
  EXPECT_EQ(DestructionCost::ChooseItem(dear, 1, pick), &villa);
  EXPECT_EQ(calls, 10);
  // The base of fifty million is not part of the test: no fire pays for nothing.
  EXPECT_FALSE(DestructionCost::TilesPayForOne(0, 38));
  EXPECT_TRUE(DestructionCost::TilesPayForOne(1, 16200));
  EXPECT_EQ(DestructionCost::ChooseItem({}, 10, pick), nullptr);
}

// Every item of the game's price table loads, has a price and a name for one and for many.
TEST(PriceTable, TheGamesItemsAreComplete) {
  Engine engine;
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(EMBER_ASSETS_DIR) + "/data/prices")) {
    std::string name = "data/prices/" + entry.path().stem().string();
    DataErrors errors;
    std::string whyNot;
    auto* item = AssetCache::Current().Load<PriceTableItem>(name, errors, whyNot);
    ASSERT_NE(item, nullptr) << name << ": " << whyNot;
    EXPECT_TRUE(errors.empty()) << name;
    EXPECT_FALSE(item->Name.empty()) << name;
    EXPECT_FALSE(item->GetSingularName().empty()) << name;
    EXPECT_TRUE(item->One == "en" || item->One == "ett") << name;
    EXPECT_GT(item->CostInSEK, 0) << name;
    ++count;
  }
  EXPECT_GE(count, 12);
}

}  // namespace
}  // namespace ember
