#pragma once
// RecordText: shows the stored record (the longest distance flown) on the Text of its object,
// "Rekord:\n153 meter", or nothing while there is no record yet. It refreshes before its first
// frame and whenever a new round is waiting to be played.
#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "platform/render/text.h"

namespace ember {

class RecordText final : public Behaviour {
  EMBER_COMPONENT(RecordText)

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }

  void Start() override;

 private:
  void Refresh();

  Ref<Text> text_;
  Subscription stateChanged_;  // kept for the component's whole life
};

}  // namespace ember
