// The audio callback's cost: mixing N resampled looping voices into one 512-frame block
// (about 10.7 ms of sound at 48 kHz), limiter included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/voice_mixer.h"

namespace {

void BM_MixBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  auto clip = std::make_shared<ember::ClipSamples>();
  clip->frequency = 44100;
  clip->data.resize(44100);
  for (std::size_t i = 0; i < clip->data.size(); ++i)
    clip->data[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
  ember::VoiceMixer mixer(48000);
  std::vector<ember::VoiceCommand> commands;
  for (int v = 0; v < voices; ++v)
    commands.push_back(
        {ember::VoiceCommand::Kind::Start, v, clip.get(), v * 97.0, true, 0.1f, 0.1f});
  mixer.ApplyNow(commands, {clip});
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
