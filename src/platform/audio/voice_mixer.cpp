/*
 * Turns queued voice commands into interleaved stereo sound. Commands wait under the mutex until
 * the mixing side swaps the list out and applies them in order to the slots; then the active
 * voices are added into a cleared buffer and the limiter runs over the sum. Voices hold bare clip
 * pointers, so the retained set is what keeps their samples alive. A stop is a ramp to zero, and
 * the slot falls free only at the end of the next mixed block.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace ember {

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate) {
  pending_.reserve(1024);
  applying_.reserve(1024);
}

void VoiceMixer::Submit(const std::vector<VoiceCommand>& commands,
                        const std::vector<std::shared_ptr<const ClipSamples>>& keepAlive) {
  if (commands.empty()) return;
  std::lock_guard lock(mutex_);
  // Retained under the same lock that queues the commands, so the mixing side cannot take a Start
  // whose clip is not yet held.
  for (auto& clip : keepAlive) retained_.insert(clip);
  pending_.insert(pending_.end(), commands.begin(), commands.end());
}

void VoiceMixer::ApplyNow(const std::vector<VoiceCommand>& commands,
                          const std::vector<std::shared_ptr<const ClipSamples>>& keepAlive) {
  std::lock_guard lock(mutex_);
  for (auto& clip : keepAlive) retained_.insert(clip);
  for (const VoiceCommand& c : pending_) Apply(c);  // anything a closed device left behind
  pending_.clear();
  for (const VoiceCommand& c : commands) Apply(c);
}

void VoiceMixer::Apply(const VoiceCommand& c) {
  if (c.slot < 0 || c.slot >= kSlots) return;
  Voice& v = voices_[c.slot];
  switch (c.kind) {
    case VoiceCommand::Kind::Start:
      // A Start on a busy slot replaces its voice at once, and the full reset also clears a
      // pending stop.
      v = Voice{};
      v.clip = c.clip;
      v.position = c.position;
      v.loop = c.loop;
      // A missing or empty clip leaves the slot inactive, which is why MixVoice may dereference
      // the clip and index its first frame unchecked.
      v.active = c.clip && c.clip->frames() > 0;
      v.gainLeft = v.targetLeft = c.gainLeft;
      v.gainRight = v.targetRight = c.gainRight;
      break;
    case VoiceCommand::Kind::Stop:
      if (v.active) {
        v.stopping = true;
        v.targetLeft = v.targetRight = 0;
      }
      break;
    case VoiceCommand::Kind::SetGains:
      // Gains that arrive after a Stop are ignored, or they would lift the ramp to silence again.
      if (v.active && !v.stopping) {
        v.targetLeft = c.gainLeft;
        v.targetRight = c.gainRight;
      }
      break;
  }
}

int VoiceMixer::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

void VoiceMixer::Mix(float* out, int frames) {
  if (mutex_.try_lock()) {
    // The list swapped in is empty, since it is cleared after each use. If the lock is taken, the
    // commands stay queued in order for a later block.
    applying_.swap(pending_);  // both keep their reserved capacity
    mutex_.unlock();
    for (const VoiceCommand& c : applying_) Apply(c);
    applying_.clear();
  }
  std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  for (Voice& v : voices_)
    if (v.active) MixVoice(v, out, frames);
  Limit(out, frames);
}

void VoiceMixer::MixVoice(Voice& v, float* out, int frames) {
  const ClipSamples& clip = *v.clip;
  const long long length = clip.frames();
  const int ch = clip.channels;
  const float* data = clip.data.data();
  // Clip frames per output frame: a 24000 Hz clip at 48000 Hz output steps 0.5, so every second
  // output frame is interpolated halfway.
  const double step = static_cast<double>(clip.frequency) / outputRate_;
  // Gains move to their targets across the block (at most over 5 ms) so changes never click.
  const int rampFrames = std::max(1, std::min(frames, outputRate_ / 200));
  const float dl = (v.targetLeft - v.gainLeft) / static_cast<float>(rampFrames);
  const float dr = (v.targetRight - v.gainRight) / static_cast<float>(rampFrames);
  float gl = v.gainLeft, gr = v.gainRight;
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    if (i < rampFrames) {
      gl += dl;
      gr += dr;
    }
    long long index = static_cast<long long>(v.position);
    float frac = static_cast<float>(v.position - static_cast<double>(index));
    long long next = index + 1;
    if (next >= length) next = v.loop ? 0 : index;  // a loop interpolates across its seam
    float l0 = data[index * ch], l1 = data[next * ch];
    float left = l0 + (l1 - l0) * frac;
    float right = left;
    if (ch == 2) {
      float r0 = data[index * ch + 1], r1 = data[next * ch + 1];
      right = r0 + (r1 - r0) * frac;
    }
    out[2 * i] += left * gl;
    out[2 * i + 1] += right * gr;
    v.position += step;
    if (v.position >= static_cast<double>(length)) {
      if (!v.loop) {
        v.active = false;
        break;
      }
      // The remainder keeps the fraction, so the loop stays in time: 100.5 in a 100-frame clip
      // becomes 0.5. It also copes with a step longer than the whole clip.
      v.position = std::fmod(v.position, static_cast<double>(length));
    }
  }
  v.gainLeft = v.targetLeft;
  v.gainRight = v.targetRight;
  if (v.stopping) v.active = false;  // the ramp to silence is done
}

void VoiceMixer::Limit(float* out, int frames) {
  // Instant attack, ~80 ms release: quiet passages pass untouched, overs are held at the ceiling.
  const float release = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(outputRate_)));
  float g = limiterGain_;
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
    float allowed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
    // Both channels share one gain, which keeps the stereo balance. A peak of 1.782 allows 0.5,
    // taken at once; afterwards the gain creeps back towards 1 but never above what the current
    // frame allows.
    g = std::min(allowed, g + (1.0f - g) * release);
    out[2 * i] *= g;
    out[2 * i + 1] *= g;
  }
  limiterGain_ = g;
}

}  // namespace ember
