/*
 * Keeps the table of sounds and turns its entries into levelled WAV files. A sound's position in
 * the table is its number, shared by the file listing and the single render. Each render runs the
 * job's function, saturates if asked, levels, writes, and then reports measurements; the full
 * render makes the folder first and walks the table in order.
 */
#include "synth/sound_set.h"

#include <functional>
#include <system_error>

#include "synth/buffer.h"
#include "synth/effects.h"
#include "synth/music.h"
#include "synth/voice.h"
#include "synth/wav_writer.h"

namespace synth {
namespace {

struct SoundJob {
  std::string file;
  std::function<Samples()> render;
  float peakDb;     // the ceiling
  float rmsDb = 0;  // when below 0: levelled to this RMS under the ceiling
  float drive = 0;  // when above 0: saturated first
};

// Order matters, as it fixes each sound's number: the list fills 0 to 11, then catch_fire_1 is 12,
// collide_spark_1 is 13, and the last explosion is 37. Entries with only a peak leave rmsDb and
// drive at 0, which switches both steps off.
std::vector<SoundJob> MakeJobs() {
  std::vector<SoundJob> jobs = {
      {"music_menu.wav", MusicMenu, -1.0f},
      {"music_play.wav", MusicPlay, -1.0f},
      {"burn_background.wav", BurnBackground, -12.0f},
      {"burning.wav", Burning, -9.0f},
      {"ambience_night.wav", AmbienceNight, -15.0f},
      {"ambience_school.wav", AmbienceSchool, -17.0f},
      {"boost.wav", Boost, -4.0f, -19.0f, 2.0f},
      {"boost_ready.wav", BoostReady, -7.0f},
      {"click.wav", Click, -9.0f},
      {"game_over.wav", GameOver, -4.0f},
      {"repair_done.wav", RepairDone, -4.0f},
      {"new_record.wav", NewRecord, -5.0f},
  };
  // The lambdas capture i by value because they run long after the loop has ended.
  for (int i = 1; i <= 4; ++i) {
    jobs.push_back({"catch_fire_" + std::to_string(i) + ".wav", [i] { return CatchFire(i); }, -4.0f,
                    -20.0f, 3.0f});
    jobs.push_back({"collide_spark_" + std::to_string(i) + ".wav", [i] { return CollideSpark(i); },
                    -4.0f, -21.0f, 3.0f});
  }
  for (int i = 1; i <= 6; ++i)
    jobs.push_back(
        {"vo_laugh_" + std::to_string(i) + ".wav", [i] { return Laugh(i); }, -5.0f, -19.0f});
  // Hit has nine shapes, so a tenth file would reuse the first shape with another seed.
  for (int i = 1; i <= 9; ++i)
    jobs.push_back({"vo_hit_" + std::to_string(i) + ".wav", [i] { return Hit(i); }, -5.0f, -18.0f});
  for (int i = 1; i <= 3; ++i)
    jobs.push_back({"gas_tube_explosion_" + std::to_string(i) + ".wav",
                    [i] { return GasTubeExplosion(i); }, -3.0f, -18.0f, 2.5f});
  return jobs;
}

// Made once: every render of one sound looks its job up here.
const std::vector<SoundJob>& Jobs() {
  // Initialisation of a local static is thread-safe, so simultaneous first calls still build one
  // table.
  static const std::vector<SoundJob> kJobs = MakeJobs();
  return kJobs;
}

}  // namespace

std::vector<std::string> SoundSetFiles() {
  std::vector<std::string> files;
  for (const SoundJob& job : Jobs()) files.push_back(job.file);
  return files;
}

bool RenderSound(std::size_t index, const std::filesystem::path& dir, std::string& error,
                 RenderedSound* rendered) {
  const std::vector<SoundJob>& jobs = Jobs();
  if (index >= jobs.size()) {
    error = "no sound number " + std::to_string(index);
    return false;
  }
  const SoundJob& job = jobs[index];
  Samples s = job.render();
  // Saturation changes the level, so it has to come before normalising.
  if (job.drive > 0) Saturate(s, job.drive);
  if (job.rmsDb < 0)
    NormalizeRms(s, job.rmsDb, job.peakDb);
  else
    NormalizePeak(s, job.peakDb);
  const std::filesystem::path path = dir / job.file;
  if (!WriteWav(path.string(), s)) {
    error = "cannot write " + path.string();
    return false;
  }
  // Measured on the levelled samples, and filled in only once the file is written.
  if (rendered) *rendered = {job.file, static_cast<double>(s.size()) / kRate, PeakDb(s), RmsDb(s)};
  return true;
}

bool RenderSoundSet(const std::filesystem::path& dir, std::string& error,
                    std::vector<RenderedSound>* rendered) {
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing; an existing folder is
  // not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  for (std::size_t i = 0; i < Jobs().size(); ++i) {
    RenderedSound one;
    // Stops at the first failure, leaving earlier files on disk and their entries in rendered,
    // which is appended to and not cleared.
    if (!RenderSound(i, dir, error, &one)) return false;
    if (rendered) rendered->push_back(one);
  }
  return true;
}

}  // namespace synth
