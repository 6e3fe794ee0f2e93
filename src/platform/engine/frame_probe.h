#pragma once
// A listener the frame loop tells when each of its phases begins and ends: the frame, every
// fixed step, each behaviour pass and each system's work. Tools hang a profiler on it
// (`ember sim --trace`); nothing is told while no probe is set.
namespace ember {

class FrameProbe {
 public:
  virtual ~FrameProbe() = default;
  // Scopes nest: every Begin is closed by one End, innermost first. The names live as long
  // as the engine.
  virtual void Begin(const char* scope) = 0;
  virtual void End() = 0;
};

}  // namespace ember
