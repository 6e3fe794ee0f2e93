// Where the accessors of the rooms below the engine find their state: in the current engine's
// EngineState. The rooms above it (input, render) read EngineState::Current() themselves.
#include "platform/engine/engine_state.h"

namespace ember {

TimeState& Time::state() {
  return EngineState::Current().time;
}
Random::State& Random::current() {
  return EngineState::Current().random;
}

}  // namespace ember
