// ember-synth: renders every sound of the game into a folder (the build's assets/sounds/).
//   ember-synth OUTPUT_DIR [--levels]
// Levels are set here, per sound, as peak dBFS: the music peaks highest, effects sit a few dB
// under it, and the beds (fire, ambience) far under, so nothing masks the music or clips.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "buffer.h"
#include "effects.h"
#include "music.h"
#include "voice.h"
#include "wav_writer.h"

namespace {

using synth::Samples;

struct SoundJob {
  std::string file;
  std::function<Samples()> render;
  float peakDb;     // the ceiling
  float rmsDb = 0;  // when below 0: levelled to this RMS under the ceiling
  float drive = 0;  // when above 0: saturated first
};

std::vector<SoundJob> Jobs() {
  std::vector<SoundJob> jobs = {
      {"music_menu.wav", synth::MusicMenu, -1.0f},
      {"music_play.wav", synth::MusicPlay, -1.0f},
      {"burn_background.wav", synth::BurnBackground, -12.0f},
      {"burning.wav", synth::Burning, -9.0f},
      {"ambience_night.wav", synth::AmbienceNight, -15.0f},
      {"ambience_school.wav", synth::AmbienceSchool, -17.0f},
      {"boost.wav", synth::Boost, -4.0f, -19.0f, 2.0f},
      {"boost_ready.wav", synth::BoostReady, -7.0f},
      {"click.wav", synth::Click, -9.0f},
      {"game_over.wav", synth::GameOver, -4.0f},
      {"repair_done.wav", synth::RepairDone, -4.0f},
  };
  for (int i = 1; i <= 4; ++i) {
    jobs.push_back({"catch_fire_" + std::to_string(i) + ".wav", [i] { return synth::CatchFire(i); },
                    -4.0f, -20.0f, 3.0f});
    jobs.push_back({"collide_spark_" + std::to_string(i) + ".wav",
                    [i] { return synth::CollideSpark(i); }, -4.0f, -21.0f, 3.0f});
  }
  for (int i = 1; i <= 6; ++i)
    jobs.push_back(
        {"vo_laugh_" + std::to_string(i) + ".wav", [i] { return synth::Laugh(i); }, -5.0f, -19.0f});
  for (int i = 1; i <= 9; ++i)
    jobs.push_back(
        {"vo_hit_" + std::to_string(i) + ".wav", [i] { return synth::Hit(i); }, -5.0f, -18.0f});
  for (int i = 1; i <= 3; ++i)
    jobs.push_back({"gas_tube_explosion_" + std::to_string(i) + ".wav",
                    [i] { return synth::GasTubeExplosion(i); }, -3.0f, -18.0f, 2.5f});
  return jobs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ember-synth OUTPUT_DIR [--levels]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const bool levels = argc > 2 && std::string(argv[2]) == "--levels";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "ember-synth: cannot create %s: %s\n", dir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  for (const SoundJob& job : Jobs()) {
    Samples s = job.render();
    if (job.drive > 0) synth::Saturate(s, job.drive);
    if (job.rmsDb < 0)
      synth::NormalizeRms(s, job.rmsDb, job.peakDb);
    else
      synth::NormalizePeak(s, job.peakDb);
    const std::filesystem::path path = dir / job.file;
    if (!synth::WriteWav(path.string(), s)) {
      std::fprintf(stderr, "ember-synth: cannot write %s\n", path.string().c_str());
      return 1;
    }
    if (levels)
      std::printf("%-26s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", job.file.c_str(),
                  static_cast<double>(s.size()) / synth::kRate, synth::PeakDb(s), synth::RmsDb(s));
  }
  return 0;
}
