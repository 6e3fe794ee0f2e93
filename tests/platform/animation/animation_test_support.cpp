#include "platform/animation/animation_test_support.h"

#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

using ember::animtest::Glow;
using ember::animtest::Receiver;
EMBER_REGISTER_COMPONENT(Glow);
EMBER_REGISTER_COMPONENT(Receiver);
EMBER_METHOD(Receiver, OnTrigger);
EMBER_METHOD(Receiver, Ping);
EMBER_METHOD(Receiver, SetLevel);
