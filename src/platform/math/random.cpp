/*
 * Draws advance the current engine's four-word state through NextUInt, and the ranged and
 * fractional ones scale its output. Seeding expands one 32-bit number into those four words.
 * Saving the state and setting it again later repeats the same draws.
 */
#include "platform/math/random.h"

namespace ember {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  State& state = current();
  std::uint64_t x = seed;
  for (auto& s : state.s) s = SplitMix(x);
  // From four zero words the generator would return zero forever.
  if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
}

std::uint32_t Random::NextUInt() {
  auto& s = current().s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] changes below.
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range consumes no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Scales by the high half of the product: Range(3, 7) has span 4, so a draw of 0x80000000 gives
  // r = 2 and the result 5.
  std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() {
  // 24 random bits over [0, 1] inclusive.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Random::State Random::state() {
  return current();
}
void Random::SetState(const State& s) {
  current() = s;
}

}  // namespace ember
