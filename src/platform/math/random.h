#pragma once
// One seeded generator for the whole game (same seed + same input = same run); it is the current
// engine's, and a new engine starts it at kDefaultState as if nothing had drawn from it yet.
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
  // The state before any seed is given.
  static constexpr State kDefaultState{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u}};
  static State state();
  static void SetState(const State& s);

 private:
  // The current engine's generator (engine_state.cpp).
  static State& current();
};

}  // namespace ember
