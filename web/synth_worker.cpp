// The sound synthesiser as a small program of its own for the page's workers: while the game
// downloads, a few workers render the sound set between them and hand the WAV files to the
// page, which puts them where the game reads its sounds. (The game renders any that are
// missing itself, so a page without workers still has its sounds, only later.)
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "synth/sound_set.h"

namespace {

const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = synth::SoundSetFiles();
  return files;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int ember_sound_count() {
  return static_cast<int>(Files().size());
}

EMSCRIPTEN_KEEPALIVE const char* ember_sound_file(int index) {
  return index >= 0 && index < ember_sound_count() ? Files()[index].c_str() : "";
}

// Renders sound `index` into /out/; 1 when done, 0 on failure (printed).
EMSCRIPTEN_KEEPALIVE int ember_render_sound(int index) {
  std::string error;
  if (index < 0 || !synth::RenderSound(static_cast<std::size_t>(index), "/out", error)) {
    emscripten_log(EM_LOG_ERROR, "ember-synth: %s", error.c_str());
    return 0;
  }
  return 1;
}
}

int main() {
  return 0;
}
