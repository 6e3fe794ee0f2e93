#include "platform/animation/animation_test_support.h"

#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

// The animation tests' own components, listed with the platform's (tests/CMakeLists.txt).
void RegisterAnimationTestComponents(ComponentRegistry& registry) {
  using animtest::Glow;
  using animtest::Receiver;
  registry.Add<Glow>();
  registry.Add<Receiver>();
  EMBER_METHOD(Receiver, OnTrigger);
  EMBER_METHOD(Receiver, Ping);
  EMBER_METHOD(Receiver, SetLevel);
}

}  // namespace ember
