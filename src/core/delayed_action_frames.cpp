/*
 * Runs an action at once if its frame has been reached, otherwise queues the frame as a float that
 * Update converts back before comparing.
 */
#include "core/delayed_action_frames.h"

#include <climits>
#include <cmath>

#include "platform/component_registry.h"
#include "platform/time.h"

namespace ember {

int DelayedActionFrames::now() const {
  return Time::frameCount();
}

int DelayedActionFrames::ToFrame(float time) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(time)) return 0;
  // This is 2^31, one more than INT_MAX.
  if (time >= 2147483648.0f) return INT_MAX;
  if (time <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(time);
}

int DelayedActionFrames::At(int frame, Action action) {
  if (now() >= frame) return RunNow(action);
  return DelayedActionBase::At(static_cast<float>(frame), std::move(action));
}

int DelayedActionFrames::At(float time, Action action) {
  return At(ToFrame(time), std::move(action));
}

void DelayedActionFrames::Update() {
  RunDueActions([this](float time) { return now() >= ToFrame(time); });
}

}  // namespace ember

EMBER_REGISTER_COMPONENT(ember::DelayedActionFrames);
