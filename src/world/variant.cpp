/*
 * Draws a random number on each enable and turns it into the one child left active, remembering
 * that index so the next enable need only swap two children.
 */
#include "world/variant.h"

#include <algorithm>
#include <cmath>

#include "platform/math/random.h"
#include "platform/objects/game_object.h"

namespace ember {

void Variant::OnEnable() {
  Slider = Random::value();
  ActivateChild();
}

void Variant::ActivateChild() {
  Transform& self = transform();
  const int n = self.childCount();
  if (n == 0) return;
  // With 4 children, 0.6 gives floor(2.4) = 2; exactly 1 gives 4, which the clamp lowers to 3.
  const int i = std::clamp(static_cast<int>(std::floor(Slider * static_cast<float>(n))), 0, n - 1);
  if (i == currentActiveChild) return;
  // A remembered index beyond the present child count takes the full pass below instead.
  if (currentActiveChild >= 0 && currentActiveChild < n) {
    self.GetChild(currentActiveChild)->gameObject()->SetActive(false);
    self.GetChild(i)->gameObject()->SetActive(true);
  } else {
    // The first choice: every other child is hidden.
    self.GetChild(i)->gameObject()->SetActive(true);
    for (int c = 0; c < n; ++c)
      if (c != i) self.GetChild(c)->gameObject()->SetActive(false);
  }
  currentActiveChild = i;
}

}  // namespace ember
