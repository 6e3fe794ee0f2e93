/*
 * Adds parts into a mix, sets levels, and builds a reverb from delay lines. The levelling
 * functions measure the whole buffer first and then scale it in place, while ProcessLooped and
 * Room return new buffers. Room sums parallel combs and sends the result through all-passes in
 * series.
 */
#include "synth/buffer.h"

#include <algorithm>

namespace synth {

void Place(Samples& out, const Samples& part, int start, float gain, bool wrap) {
  const int n = static_cast<int>(out.size());
  if (n == 0) return;
  for (std::size_t i = 0; i < part.size(); ++i) {
    long long at = static_cast<long long>(start) + static_cast<long long>(i);
    // The remainder keeps the sign of a negative position, hence the second step: -3 in a buffer
    // of 10 gives -3 + 10 = 7.
    if (wrap)
      at = ((at % n) + n) % n;
    else if (at < 0 || at >= n)
      continue;
    out[static_cast<std::size_t>(at)] += part[i] * gain;
  }
}

void NormalizePeak(Samples& s, float peakDb) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Silence has no peak to divide by.
  if (peak <= 0) return;
  float g = DbToGain(peakDb) / peak;
  for (float& v : s) v *= g;
}

void FadeEdges(Samples& s, float inSeconds, float outSeconds) {
  int in = std::min<int>(Frames(inSeconds), static_cast<int>(s.size()));
  int out = std::min<int>(Frames(outSeconds), static_cast<int>(s.size()));
  // With 4 frames the gains are 0, 0.25, 0.5, 0.75; the fade-out mirrors this, ending on 0. In a
  // short buffer both fades may overlap and multiply.
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void NormalizeRms(Samples& s, float rmsDb, float ceilingDb) {
  float toRms = DbToGain(rmsDb - RmsDb(s));
  float toCeiling = DbToGain(ceilingDb - PeakDb(s));
  // The smaller gain wins: if the RMS needs +6 dB but the peak has only 2 dB left, the buffer
  // rises by 2 dB.
  float g = std::min(toRms, toCeiling);
  for (float& v : s) v *= g;
}

void Saturate(Samples& s, float drive) {
  float peak = 1e-9f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Dividing by the peak makes the drive independent of the input level, and the loudest sample
  // lands at 1 or -1. The drive must not be 0.
  for (float& v : s) v = std::tanh(drive * v / peak) / std::tanh(drive);
}

float PeakDb(const Samples& s) {
  // The floor makes silence read -180 dB instead of the logarithm of 0.
  float peak = 1e-9f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return 20 * std::log10(peak);
}

float RmsDb(const Samples& s) {
  double sum = 1e-18;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(
      10 * std::log10(sum / static_cast<double>(std::max<std::size_t>(1, s.size()))));
}

Samples ProcessLooped(const Samples& loop, const std::function<float(float)>& process, int cycles) {
  Samples out(loop.size());
  // Each pass overwrites the last; only the state inside process carries over.
  for (int c = 0; c < cycles; ++c)
    for (std::size_t i = 0; i < loop.size(); ++i) out[i] = process(loop[i]);
  return out;
}

namespace {
// A feedback delay: the sample from one buffer length ago is output, smoothed by the damping and
// fed back with the new input.
class Comb {
 public:
  Comb(int length, float feedback, float damping) : buf_(length), fb_(feedback), damp_(damping) {}
  float Process(float x) {
    float y = buf_[i_];
    low_ = y * (1 - damp_) + low_ * damp_;
    buf_[i_] = x + low_ * fb_;
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  Samples buf_;
  float fb_, damp_, low_ = 0;
  std::size_t i_ = 0;
};
// Smears echoes: an impulse gives -0.5 at once, then 1, 0.5, 0.25 at each further buffer length.
class AllPass {
 public:
  explicit AllPass(int length) : buf_(length) {}
  float Process(float x) {
    float b = buf_[i_];
    float y = b - x * 0.5f;
    buf_[i_] = x + b * 0.5f;
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  Samples buf_;
  std::size_t i_ = 0;
};
}  // namespace

Samples Room(const Samples& dry, float size, float damping, bool looped) {
  std::vector<Comb> combs;
  // Unequal lengths keep the echoes from coinciding. The feedback must stay below 1 for the tail
  // to die away; size 0.5 gives 0.835.
  for (int len : {1116, 1188, 1277, 1356, 1422, 1491})
    combs.emplace_back(len, 0.70f + 0.27f * size, damping);
  std::vector<AllPass> allpasses{AllPass(556), AllPass(441), AllPass(341)};
  auto process = [&](float x) {
    float sum = 0;
    for (auto& c : combs) sum += c.Process(x * 0.15f);
    for (auto& a : allpasses) sum = a.Process(sum);
    return sum;
  };
  if (looped) return ProcessLooped(dry, process, 4);
  // Room for the tail, fed with zeros: size 0.5 adds 1.5 seconds.
  Samples out(dry.size() + Frames(2.0 * size + 0.5));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = process(i < dry.size() ? dry[i] : 0.0f);
  return out;
}

}  // namespace synth
