#pragma once
// One shared, seeded generator for the whole game (same seed + same input = same run).
// The algorithm is our own (xoshiro128**), so results do not depend on the standard library.
#include <cstdint>

namespace ember {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static std::uint32_t NextUInt();

  struct State {
    std::uint32_t s[4];
  };
  static State state();
  static void setState(const State& s);
};

}  // namespace ember
