#include "core/random_extensions.h"

namespace ember {

int RandomIndexByWeights(std::span<const float> weights) {
  float sum = 0;
  for (float w : weights) sum += w;
  const float threshold = sum * Random::value();
  float total = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    total += weights[i];
    if (threshold <= total) return static_cast<int>(i);
  }
  // Rounding can leave the threshold above the last running total.
  return static_cast<int>(weights.size()) - 1;
}

}  // namespace ember
