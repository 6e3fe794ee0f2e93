/*
 * Writes a 44-byte RIFF header and then the samples as 16-bit integers, with both helpers emitting
 * the low byte first whatever the host's byte order.
 */
#include "synth/wav_writer.h"

#include <cstdint>
#include <fstream>

namespace synth {
namespace {
void Put32(std::ofstream& f, std::uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
               static_cast<char>(v >> 24)};
  f.write(b, 4);
}
void Put16(std::ofstream& f, std::uint16_t v) {
  char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
}  // namespace

bool WriteWav(const std::string& path, const Samples& samples) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // This size counts what follows the field: 36 more header bytes plus the data, so 100 samples
  // give 236.
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, kRate);
  Put32(f, kRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, dataBytes);
  Noise dither(12345);
  for (float v : samples) {
    float d = (dither.Next() + dither.Next()) * 0.5f / 32768.0f;
    float x = (v + d) * 32767.0f;
    // Clamped before the cast, because a louder sample would not fit 16 bits: 1.5 ends as 32767.
    x = x > 32767 ? 32767 : (x < -32767 ? -32767 : x);
    Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x))));
  }
  return static_cast<bool>(f);
}

}  // namespace synth
