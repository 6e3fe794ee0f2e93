#pragma once
// Random picks from lists, drawn from the engine's shared generator (so a seeded run repeats).
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/math/random.h"

namespace ember {

// Picks an element whose index differs from `lastIndex` and stores the chosen index there, so
// the same sound never plays twice in a row from a list of two or more. -1 excludes nothing.
// An empty list gives the empty value and sets `lastIndex` to -1; one element is always chosen.
template <class List>
typename List::value_type RandomNonRepeating(const List& items, int& lastIndex) {
  const int count = static_cast<int>(items.size());
  if (count == 0) {
    lastIndex = -1;
    return typename List::value_type{};
  }
  int index = 0;
  if (count > 1) {
    do {
      index = Random::Range(0, count);
    } while (index == lastIndex);
  }
  lastIndex = index;
  return items[static_cast<std::size_t>(index)];
}

// An index with probability proportional to its weight; a zero weight at the front is chosen
// when the draw is exactly 0. An empty array gives -1.
int RandomIndexByWeights(std::span<const float> weights);

// The element at RandomIndexByWeights(weights). The weights must name an element of the list;
// one that does not throws std::out_of_range instead of reading past the end.
template <class T>
const T& RandomByWeights(const std::vector<T>& items, std::span<const float> weights) {
  return items.at(static_cast<std::size_t>(RandomIndexByWeights(weights)));
}

// A uniformly shuffled copy; the given list is left as it was. Makes exactly n draws, with upper
// bounds n, n - 1, ..., 1.
template <class T>
std::vector<T> Randomize(const std::vector<T>& items) {
  std::vector<std::size_t> remaining(items.size());
  for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
  std::vector<T> result;
  result.reserve(items.size());
  while (!remaining.empty()) {
    int k = Random::Range(0, static_cast<int>(remaining.size()));
    auto at = remaining.begin() + k;
    result.push_back(items[*at]);
    remaining.erase(at);
  }
  return result;
}

}  // namespace ember
