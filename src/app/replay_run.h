#pragma once
// Recording a run of rounds and playing one back. A run begins with a fresh engine, the game
// scene loaded on its own and the seed given; what it then does depends only on the stored
// record it starts with, the screen's size, the keys of every frame and the frames' clock, and
// all of that is in the recording. Quality, volumes, muting and battery saving change no round.
#include <functional>
#include <memory>
#include <string>

#include "app/replay_file.h"
#include "app/round_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/result.h"

namespace ember::app {

// A timed clock's reading: recording and replay turn microseconds into seconds the same way.
inline double MicrosToSeconds(std::int64_t micros) {
  return static_cast<double>(micros) / 1e6;
}

// The header of a new recording made by this build.
Recording NewRecording(std::uint32_t seed, std::string bot, std::string scene, double maxSeconds,
                       float highscore);

// The frame the runner just ran, as a recording keeps it (the screen's size from Screen).
ReplayFrame SeenFrame(const InputState& held, std::int64_t clockMicros = 0);

// Holds exactly what `held` holds.
void HoldInput(ScriptedInput& input, const InputState& held);

// Holds a recorded frame's keys and screen and runs one engine frame on its clock.
void RunRecordedFrame(Engine& engine, ScriptedInput& input, const Recording& r,
                      const ReplayFrame& frame);

// Why this build does not play `r` back, or nothing when it does.
Result<void> CheckPlayable(const Recording& r);

// The bot a replay's runner is made with: it lends the recorded player's name, the frames
// hold the keys.
std::unique_ptr<Bot> MakeRecordedPlayer(const Recording& r);

// Plays a recording's rounds with `runner` (set up on the recorded scene). Each recorded frame
// is run by `runFrame` (RunRecordedFrame headless; the window adds its controls). Returns the
// last round's JSON line; refuses when a round ends on another frame or with another result.
using RecordedFrameRunner =
    std::function<void(Engine&, ScriptedInput&, const ReplayFrame&, long long index)>;
Result<std::string> PlayRecordedRounds(RoundRunner& runner, const Recording& r,
                                       const RecordedFrameRunner& runFrame);

class TemporarySettings;
// A settings file of the replay's own holding the record the run began with; open until the
// returned object goes.
Result<std::unique_ptr<TemporarySettings>> OpenReplaySettings(const Recording& r);

// A player's rounds as `play --record` records them: the game scene on its own, round after
// round as `sim` plays them, the keys and the clock from `source`. An ended round stays a
// moment (the fire burns on); the next begins at a press made after letting go.
struct PlayerFrames {
  // Fills what is held for the next frame; false once the player has gone (window closed).
  std::function<bool(InputState& held)> poll;
  // Reads the engine's clock for the next frame, in microseconds (never less than before).
  std::function<std::int64_t()> latch;
};
// Each ended round is added to `recording` (timed clock), then `roundEnded` is called (to
// save it); a round the player leaves before it ends is not. Returns the rounds recorded.
int RecordPlayerRounds(RoundRunner& runner, Recording& recording, const PlayerFrames& source,
                       const std::function<void()>& roundEnded);

// Headless: a fresh engine, the recorded settings, every round; the last round's JSON line.
Result<std::string> ReplayHeadless(const Recording& r);

// Reads a file and checks that this build plays it.
Result<Recording> LoadRecording(const std::string& path);
// Writes the file whole or not at all.
Result<void> SaveRecording(const std::string& path, const Recording& r);

}  // namespace ember::app
