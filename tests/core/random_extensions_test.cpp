// Random picks: never the same twice in a row, weighted picks, shuffled copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/random_extensions.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// Every case starts from the same seed, so its picks repeat from run to run. The non-repeating
// picks are followed through last, the index the caller keeps and hands back on the next call. The
// weighted pick and the shuffle are checked against the generator itself: its state is saved, the
// expected draws are made by hand, and the results or end states must agree.
class RandomExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::InitState(1234); }
  Engine engine;  // the generator is its own
};

TEST_F(RandomExtensionsTest, TwoChoicesAlternateStrictly) {
  const std::vector<std::string> laughs{"Laugh1", "Laugh2"};
  int last = 0;
  for (int i = 0; i < 20; ++i) {
    int before = last;
    // With two choices the other index is 1 - before: from 0 the pick is "Laugh2" and last becomes
    // 1, then "Laugh1" and 0.
    EXPECT_EQ(RandomNonRepeating(laughs, last), laughs[static_cast<std::size_t>(1 - before)]);
    EXPECT_EQ(last, 1 - before);
  }
}

TEST_F(RandomExtensionsTest, NeverRepeatsAndReachesEveryChoice) {
  const std::array<int, 4> sounds{10, 11, 12, 13};
  // No index equals -1, so the first pick may be any of the four.
  int last = -1;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    int previous = last;
    int picked = RandomNonRepeating(sounds, last);
    EXPECT_NE(last, previous);
    EXPECT_EQ(picked, sounds[static_cast<std::size_t>(last)]);
    seen.insert(picked);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(RandomExtensionsTest, EmptyAndSingleLists) {
  int last = 3;
  EXPECT_EQ(RandomNonRepeating(std::vector<std::string>{}, last), "");
  EXPECT_EQ(last, -1);
  const std::vector<std::string> one{"Spark"};
  for (int i = 0; i < 3; ++i) {
    // A single element has to repeat: from the second call on, last is already 0 and stays 0.
    EXPECT_EQ(RandomNonRepeating(one, last), "Spark");
    EXPECT_EQ(last, 0);
  }
}

// The weighted pick, replayed with the same draw the generator will make.
TEST_F(RandomExtensionsTest, WeightedPickFollowsTheDrawAndSkipsZeroWeights) {
  const std::array<float, 3> weights{1, 0, 3};
  int counts[3] = {};
  for (int i = 0; i < 2000; ++i) {
    Random::State before = Random::state();
    float r = Random::value();
    // Rewinds the generator so that the pick below consumes the very draw read into r.
    Random::SetState(before);
    int index = RandomIndexByWeights(weights);
    // The weights add up to 4: r = 0.2 gives 0.8, within the first weight, so index 0; r = 0.5
    // gives 2, beyond it, so index 2.
    EXPECT_EQ(index, r * 4 <= 1 ? 0 : 2) << r;
    ++counts[index];
  }
  EXPECT_EQ(counts[1], 0);
  EXPECT_GT(counts[2], counts[0] * 2);
}

TEST_F(RandomExtensionsTest, WeightedPickEdgeArrays) {
  const std::array<float, 2> zeros{0, 0};
  EXPECT_EQ(RandomIndexByWeights(zeros), 0);
  EXPECT_EQ(RandomIndexByWeights(std::span<const float>{}), -1);
}

TEST_F(RandomExtensionsTest, RandomByWeightsPicksTheWeightedElement) {
  const std::vector<std::string> items{"never", "always"};
  const std::array<float, 2> weights{0, 1};
  // Only a draw of exactly 0 could pick the zero weight at the front.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomByWeights(items, weights), "always");
  // The only positive weight is at index 2, while items ends at index 1.
  const std::array<float, 3> tooMany{0, 0, 1};
  EXPECT_THROW(RandomByWeights(items, tooMany), std::out_of_range);
}

TEST_F(RandomExtensionsTest, RandomizeShufflesACopy) {
  const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> shuffled = Randomize(original);
  EXPECT_EQ(original, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), original.begin()));
  bool anyDifferent = false;
  // A shuffle can return the original order by chance, hence up to ten tries.
  for (int i = 0; i < 10 && !anyDifferent; ++i) anyDifferent = Randomize(original) != original;
  EXPECT_TRUE(anyDifferent);
  EXPECT_TRUE(Randomize(std::vector<int>{}).empty());
  EXPECT_EQ(Randomize(std::vector<int>{9}), std::vector<int>{9});
}

TEST_F(RandomExtensionsTest, RandomizeMakesOneDrawPerElement) {
  const std::vector<int> original{1, 2, 3, 4, 5};
  Random::State before = Random::state();
  Randomize(original);
  Random::State after = Random::state();
  Random::SetState(before);
  // The last bound, 1, can only yield 0 but still counts as a draw.
  for (int bound = 5; bound >= 1; --bound) Random::Range(0, bound);
  Random::State replayed = Random::state();
  EXPECT_TRUE(std::equal(std::begin(after.s), std::end(after.s), std::begin(replayed.s)));
}

}  // namespace
}  // namespace ember
