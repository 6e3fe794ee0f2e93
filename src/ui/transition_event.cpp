/*
 * Carries out one record on its transition; an instant jump takes precedence and ignores both
 * `from` and the duration.
 */
#include "ui/transition_event.h"

namespace ember {

void TransitionEvent::Trigger() const {
  Transition* t = transition.Get();
  if (!t) return;
  if (IsInstant) {
    t->TransitionInstant(to);
  } else if (from != Transition::State::None) {
    t->TransitionFromTo(from, to, duration);
  } else {
    t->TransitionToState(Transition::StateName(to), duration, nullptr);
  }
}

}  // namespace ember
