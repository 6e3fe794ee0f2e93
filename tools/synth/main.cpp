// ember-synth: renders every sound of the game into a folder (the build's assets/sounds/).
//   ember-synth OUTPUT_DIR [--levels]
#include <cstdio>
#include <string>
#include <vector>

#include "synth/sound_set.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ember-synth OUTPUT_DIR [--levels]\n");
    return 2;
  }
  const bool levels = argc > 2 && std::string(argv[2]) == "--levels";
  std::string error;
  std::vector<synth::RenderedSound> rendered;
  if (!synth::RenderSoundSet(argv[1], error, &rendered)) {
    std::fprintf(stderr, "ember-synth: %s\n", error.c_str());
    return 1;
  }
  if (levels)
    for (const synth::RenderedSound& r : rendered)
      std::printf("%-26s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", r.file.c_str(), r.seconds,
                  static_cast<double>(r.peakDb), static_cast<double>(r.rmsDb));
  return 0;
}
