#pragma once
// The float mixer behind every backend: a fixed set of voice slots mixed into interleaved
// stereo floats, with linear resampling, gain ramps (no zipper noise, no click on stop) and a
// peak limiter on the sum, so the output never clips.
//
// Threads: the main thread only calls Submit(); Mix() runs on the audio thread (or on the main
// thread when there is no device). The handoff is a short mutex-protected command list that the
// mixing side only try-locks, so the audio thread never waits for the game. Clip samples are
// kept alive on the main side, so nothing is freed on the audio thread.
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace ember {

struct VoiceCommand {
  enum class Kind { Start, Stop, SetGains };
  Kind kind = Kind::SetGains;
  int slot = 0;
  const ClipSamples* clip = nullptr;  // Start: kept alive by the mixer's main side
  double position = 0;                // Start: in clip frames
  bool loop = false;
  float gainLeft = 0, gainRight = 0;
};

class VoiceMixer {
 public:
  static constexpr int kSlots = 128;
  static constexpr float kLimiterCeiling = 0.891f;  // -1 dBFS

  explicit VoiceMixer(int outputRate = 48000);
  int outputRate() const { return outputRate_; }
  void SetOutputRate(int rate) { outputRate_ = rate; }

  // Main thread. `keepAlive` is the clip of a Start command.
  void Submit(const std::vector<VoiceCommand>& commands,
              const std::vector<std::shared_ptr<const ClipSamples>>& keepAlive);
  // Without a device the main thread is the mixing side too: commands apply at once, so
  // nothing piles up in headless runs that never mix.
  void ApplyNow(const std::vector<VoiceCommand>& commands,
                const std::vector<std::shared_ptr<const ClipSamples>>& keepAlive);
  // Mixing side: fills `frames` stereo frames (2 floats each).
  void Mix(float* out, int frames);
  // Mixing side: how many voices sound at the moment (for tests and the debug overlay).
  int activeVoices() const;

 private:
  struct Voice {
    const ClipSamples* clip = nullptr;
    double position = 0;
    bool loop = false;
    bool active = false;
    bool stopping = false;                  // ramping to silence before it ends
    float gainLeft = 0, gainRight = 0;      // reached at the end of the last block
    float targetLeft = 0, targetRight = 0;  // asked for
  };
  void Apply(const VoiceCommand& c);
  void MixVoice(Voice& v, float* out, int frames);
  void Limit(float* out, int frames);

  int outputRate_;
  std::mutex mutex_;
  std::vector<VoiceCommand> pending_;                      // main side, under mutex_
  std::vector<VoiceCommand> applying_;                     // mixing side
  std::set<std::shared_ptr<const ClipSamples>> retained_;  // main side, under mutex_
  Voice voices_[kSlots];
  float limiterGain_ = 1.0f;
};

}  // namespace ember
