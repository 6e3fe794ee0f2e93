// Where each static accessor finds its state: in the current engine's EngineState.
#include "platform/engine/engine_state.h"

namespace ember {

TimeState& Time::state() {
  return EngineState::Current().time;
}
InputFrames& Input::state() {
  return EngineState::Current().input;
}
ScreenState& Screen::state() {
  return EngineState::Current().screen;
}
QualityState& QualitySettings::state() {
  return EngineState::Current().quality;
}
RenderSettingsState& RenderSettings::state() {
  return EngineState::Current().renderSettings;
}
DebugDrawState& DebugDraw::state() {
  return EngineState::Current().debugDraw;
}
Random::State& Random::current() {
  return EngineState::Current().random;
}

}  // namespace ember
