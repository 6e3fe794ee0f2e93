// The saved form of a dictionary: two parallel lists, filled before saving and read back after.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/serializable_dictionary.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

using Prices = SerializableDictionary<std::string, int>;

TEST(SerializableDictionaryTest, SavesAndRestoresEveryPairInOrder) {
  Prices prices;
  prices.Add("Banan", 3);
  prices.Add("Cykel", 2500);
  // The lists are filled by this call, so it has to come before they are read.
  prices.OnBeforeSerialize();
  EXPECT_EQ(prices.keys, (std::vector<std::string>{"Banan", "Cykel"}));
  EXPECT_EQ(prices.values, (std::vector<int>{3, 2500}));

  Prices restored;
  // An entry from before the load: reading back must replace the contents, not merge into them.
  restored["stale"] = 1;
  // Copying the two lists by hand plays the part of saving and loading.
  restored.keys = prices.keys;
  restored.values = prices.values;
  restored.OnAfterDeserialize();
  EXPECT_EQ(restored.Count(), 2u);
  EXPECT_FALSE(restored.ContainsKey("stale"));
  EXPECT_EQ(restored.at("Cykel"), 2500);
}

TEST(SerializableDictionaryTest, ListsOfDifferentLengthsLeaveItEmptyAndSaySo) {
  Prices prices;
  prices.Add("Banan", 3);
  // Three keys against two values can't be paired. The entry added above must go as well, so a
  // failed load leaves the dictionary empty rather than holding its old contents.
  prices.keys = {"a", "b", "c"};
  prices.values = {1, 2};
  try {
    prices.OnAfterDeserialize();
    // Reached only when nothing was thrown; without it a missing error would let the test carry
    // on.
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "there are 3 keys and 2 values after deserialization. Make sure that both key "
                 "and value types are serializable.");
  }
  EXPECT_EQ(prices.Count(), 0u);
}

TEST(SerializableDictionaryTest, RepeatedKeyFailsLikeADuplicateAdd) {
  Prices prices;
  prices.keys = {"a", "a"};
  prices.values = {1, 2};
  EXPECT_THROW(prices.OnAfterDeserialize(), std::invalid_argument);
  // The first "a" went in before the second one failed, so the key is still taken after the error.
  EXPECT_THROW(prices.Add("a", 5), std::invalid_argument);
}

struct PriceTable final : public Component {
  EMBER_COMPONENT(PriceTable)
  Prices prices;
  template <class V>
  void Fields(V& v) {
    // The base's fields are visited first, then the dictionary under its own name.
    Component::Fields(v);
    v("prices", prices);
  }
};

TEST(SerializableDictionaryTest, ClonedComponentCarriesItsEntries) {
  Engine engine;
  auto* table = GameObject::Create("Table")->AddComponent<PriceTable>();
  table->prices.Add("Banan", 3);
  table->prices.Add("Cykel", 2500);
  // No hook is called by hand here: cloning alone must bring the entries across.
  PriceTable* copy = Instantiate(*table);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->prices.Count(), 2u);
  EXPECT_EQ(copy->prices.at("Banan"), 3);
}

}  // namespace
}  // namespace ember
