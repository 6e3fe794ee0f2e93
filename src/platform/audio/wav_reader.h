#pragma once
// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo.
// Every size in the file is checked against the bytes really there; a bad file gives an error
// text, never a read past the end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace ember {

struct WavResult {
  std::optional<ClipSamples> samples;
  std::string error;  // set when samples is empty
};

WavResult ParseWav(std::span<const std::uint8_t> bytes);
WavResult ReadWavFile(const std::string& path);

}  // namespace ember
