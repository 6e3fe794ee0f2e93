/*
 * Numbers objects from 1 upward and nulls the shared liveness token when one is destroyed.
 */
#include "platform/objects/object.h"

namespace ember {
namespace {
int g_nextInstanceId = 1;
}

Object::Object()
    : instanceId_(g_nextInstanceId++),
      liveness_(std::make_shared<ObjectLiveness>(ObjectLiveness{this})) {}

Object::~Object() {
  liveness_->target = nullptr;
}

}  // namespace ember
