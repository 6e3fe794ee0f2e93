#pragma once
// The game's whole sound set: every file the sound list names, rendered and levelled.
// Levels are set per sound, as peak dBFS: the music peaks highest, effects sit a few dB under
// it, and the beds (fire, ambience) far under, so nothing masks the music or clips.
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

struct RenderedSound {
  std::string file;
  double seconds = 0;
  float peakDb = 0;
  float rmsDb = 0;
};

// The files of the set, in the order they are rendered (the music first: the longest).
std::vector<std::string> SoundSetFiles();

// Renders the set's sound number `index` into `dir` (which must exist).
bool RenderSound(std::size_t index, const std::filesystem::path& dir, std::string& error,
                 RenderedSound* rendered = nullptr);

// Renders every sound into `dir` (made when missing) as WAV files. False, with `error` set,
// when the folder or a file cannot be written; `rendered` (when given) gets one line per file.
bool RenderSoundSet(const std::filesystem::path& dir, std::string& error,
                    std::vector<RenderedSound>* rendered = nullptr);

}  // namespace synth
