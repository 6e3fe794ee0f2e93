// Feeds arbitrary bytes to the WAVE reader: a bad file gives an error text, a good one whole
// frames of finite samples from -1 to 1, and nothing is read past the end of the bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/wav_reader.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ember::WavResult wav = ember::ParseWav(std::span<const std::uint8_t>(data, size));
  if (!wav.samples) {
    if (wav.error.empty()) ember::fuzz::Fail("no samples and no error");
    return 0;
  }
  const ember::ClipSamples& s = *wav.samples;
  if (s.channels < 1 || s.channels > 2) ember::fuzz::Fail("channels out of range");
  if (s.frequency < 1) ember::fuzz::Fail("no sample rate");
  if (s.data.size() % static_cast<std::size_t>(s.channels) != 0)
    ember::fuzz::Fail("samples are not whole frames");
  for (float v : s.data)
    if (!std::isfinite(v) || v < -1 || v > 1) ember::fuzz::Fail("a sample outside -1 ... 1");
  return 0;
}
