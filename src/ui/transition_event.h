#pragma once
// TransitionEvent: a designer's record "at this moment of the view, drive that element to that
// state", fired by a TransitionViewTrigger.
#include "platform/objects/ref.h"
#include "ui/transition.h"
#include "ui/view_moment.h"

namespace ember {

struct TransitionEvent {
  On on = On::Enable;
  Transition::State to = Transition::State::Enter;
  bool IsInstant = false;  // jump to `to` instead of animating
  Ref<::ember::Transition> transition;
  float duration = 1;
  // Snapped to before animating; None starts from the element's present look.
  Transition::State from = Transition::State::Enter;

  template <class V>
  void Fields(V& v) {
    v("on", on);
    v("to", to);
    v("IsInstant", IsInstant);
    v("transition", transition);
    v("duration", duration);
    v("from", from);
  }

  void Trigger() const;
};

}  // namespace ember
