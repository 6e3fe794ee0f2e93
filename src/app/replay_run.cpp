/*
 * Records a player's rounds and plays recorded ones back, checking that each ends as it did
 * before. Both ways put their own frame function into the RoundRunner, which then drives the
 * rounds. When recording, that function polls the player, stores the frame and runs it; in a
 * replay it takes the frame from a ReplayCursor. An exception thrown from it breaks off a round
 * that cannot go on. The frame functions refer to local variables, so they are taken out again
 * before those go. Loading and headless replay first check that build and game data match the
 * recording.
 */
#include "app/replay_run.h"

#include <fstream>
#include <sstream>

#include "app/build_id.h"
#include "app/play_again.h"
#include "app/round_json.h"
#include "app/temporary_settings.h"
#include "flow/game_session.h"
#include "platform/data/atomic_file.h"
#include "platform/engine/debug.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/screen.h"
#include "platform/time/time.h"

namespace ember::app {
namespace {

// Who played a recorded run: its frames hold the keys, this only lends the name.
class RecordedPlayer final : public Bot {
 public:
  explicit RecordedPlayer(std::string name) : name_(std::move(name)) {}
  const char* name() const override { return name_.c_str(); }
  // Does nothing, because HoldInput sets the keys from the recorded frame and a bot acting as well
  // would change them.
  void Act(const BotView&, ScriptedInput&) override {}

 private:
  std::string name_;
};

// Thrown out of a round that runs past the frames its recording has.
struct RanPastRecording {};

}  // namespace

// Sets every key, the released ones too. Setting only the held ones would leave a key down after
// the frame in which it was let go.
void HoldInput(ScriptedInput& input, const InputState& held) {
  for (std::size_t k = 0; k < held.keys.size(); ++k)
    input.SetKey(static_cast<KeyCode>(k), held.keys.test(k));
  input.SetMouseButton0(held.mouseButton0);
  input.SetTouchCount(held.touchCount);
  input.SetMousePosition(held.mousePosition);
}

// Leaves the clock at its defaults, fixed with a frame time of 0, so the caller still has to
// choose one. RecordPlayerRounds chooses the timed clock itself.
Recording NewRecording(std::uint32_t seed, std::string bot, std::string scene, double maxSeconds,
                       float highscore) {
  Recording r;
  r.gameVersion = EMBER_VERSION;
  r.buildId = BuildId();
  r.assetsId = AssetsId();
  r.seed = seed;
  r.bot = std::move(bot);
  r.scene = std::move(scene);
  r.maxSeconds = maxSeconds;
  r.highscore = highscore;
  return r;
}

ReplayFrame SeenFrame(const InputState& held, std::int64_t clockMicros) {
  ReplayFrame frame;
  frame.input = held;
  frame.screenWidth = Screen::width();
  frame.screenHeight = Screen::height();
  frame.clockMicros = clockMicros;
  return frame;
}

// Input, screen size and clock are all in place before the engine runs the frame. A timed clock is
// set to the recorded reading, while a fixed one moves on by the same step each time.
void RunRecordedFrame(Engine& engine, ScriptedInput& input, const Recording& r,
                      const ReplayFrame& frame) {
  HoldInput(input, frame.input);
  Screen::SetSize(frame.screenWidth, frame.screenHeight);
  if (r.timedClock)
    engine.simulatedClock()->Set(MicrosToSeconds(frame.clockMicros));
  else
    engine.simulatedClock()->Advance(r.frameSeconds);
  engine.Frame();
}

Result<void> CheckPlayable(const Recording& r) {
  if (r.gameVersion != EMBER_VERSION || r.buildId != BuildId())
    return Failure{"the recording was made by another build of ember (version " + r.gameVersion +
                   ", build " + r.buildId + "); this is version " + EMBER_VERSION + ", build " +
                   BuildId() + ", which would not play the same run"};
  if (r.assetsId != AssetsId())
    return Failure{"the recording was played on other game data (assets " + r.assetsId +
                   "; these are " + AssetsId() + "), which would not play the same run"};
  return {};
}

std::unique_ptr<Bot> MakeRecordedPlayer(const Recording& r) {
  return std::make_unique<RecordedPlayer>(r.bot);
}

// Replays each round in two parts, the frames it was played and those it waited for the next. It
// returns the last round's JSON line, or a failure at the first difference.
Result<std::string> PlayRecordedRounds(RoundRunner& runner, const Recording& r,
                                       const RecordedFrameRunner& runFrame) {
  ReplayCursor cursor(r);
  long long limit = 0;  // the cursor's position the present round may not pass
  runner.SetFrameFunction([&](Engine& engine, ScriptedInput& input) {
    // Stops a round that has not ended by its recorded frame. Without this it would go on into the
    // waiting frames or the next round.
    if (cursor.position() >= limit || cursor.done()) throw RanPastRecording{};
    // Read in a statement of its own, since Next() moves the position and the order in which
    // arguments are evaluated is not fixed.
    const long long index = cursor.position();
    runFrame(engine, input, cursor.Next(), index);
  });
  std::string last;
  Result<std::string> outcome = Failure{"no round recorded"};
  try {
    for (const ReplayRound& round : r.rounds) {
      // For a round of 150 frames, 120 of them played, that starts at 100, the limit is 220 here
      // and 250 for the waiting frames.
      limit = cursor.position() + round.played;
      RoundResult result = runner.PlayRound(round.number, r.maxSeconds);
      if (runner.framesPlayed() != round.played)
        throw RanPastRecording{};  // it ended sooner than it did when recorded
      limit = cursor.position() + (round.frames - round.played);
      while (cursor.position() < limit) runner.Frame();
      last = RoundJsonLine(result);
      if (last != round.json) {
        // This return skips the reset at the end, and the function refers to cursor and limit,
        // which are about to go.
        runner.SetFrameFunction(nullptr);
        return Failure{"round " + std::to_string(round.number) +
                       " replayed to another result than it was recorded with:\n  recorded: " +
                       round.json + "\n  replayed: " + last};
      }
    }
    outcome = last;
  } catch (const RanPastRecording&) {
    outcome = Failure{
        "the replay went another way than the recording: a round did not end on "
        "the frame it ended on when recorded (frame " +
        std::to_string(cursor.position()) + ")"};
  }
  runner.SetFrameFunction(nullptr);
  return outcome;
}

// Records rounds until poll reports that the player has gone, and returns how many were finished.
// Leaving during play drops that round: its frames stay after the last ended one, where
// WriteRecording cuts them off. Leaving during the wait still keeps the round.
int RecordPlayerRounds(RoundRunner& runner, Recording& recording, const PlayerFrames& source,
                       const std::function<void()>& roundEnded) {
  struct PlayerGone {};
  recording.timedClock = true;
  runner.SetFrameFunction([&](Engine& engine, ScriptedInput& input) {
    InputState held;
    // Polls before anything is stored, so the frame at which the player leaves is not counted.
    if (!source.poll(held)) throw PlayerGone{};
    HoldInput(input, held);
    const std::int64_t micros = source.latch();
    // Stored before the engine runs, so it holds the input and screen size the frame starts with.
    recording.AddFrame(SeenFrame(input.state(), micros));
    engine.Frame();
  });
  int rounds = 0;
  for (int round = 1;; ++round) {
    RoundResult result;
    try {
      result = runner.PlayRound(round, recording.maxSeconds);
    } catch (const PlayerGone&) {
      break;
    }
    // Taken before the waiting frames, which belong to the round but not to its played part.
    const long long played = runner.framesPlayed();
    bool gone = false;
    try {
      const double endedAt = Time::realtimeSinceStartupAsDouble();
      bool released = false;
      for (;;) {
        runner.Frame();
        GameSession::Instance().SampleInput();
        const bool pressed = GameSession::Instance().IsPressed();
        // A press still held from play must be let go before one can start the next round. Once
        // set, this stays set, so a later press held until the end has been shown long enough
        // counts as well.
        released = released || !pressed;
        if (released && pressed &&
            Time::realtimeSinceStartupAsDouble() - endedAt >= PlayAgain::kShowEndFor)
          break;
      }
    } catch (const PlayerGone&) {
      gone = true;
    }
    // Called after the wait, so the round's frame count includes it.
    recording.EndRound(round, played, RoundJsonLine(result));
    ++rounds;
    // The round is already in the recording here, so the callback can save it, also when the
    // player has gone.
    roundEnded();
    if (gone) break;
  }
  runner.SetFrameFunction(nullptr);
  return rounds;
}

Result<std::unique_ptr<TemporarySettings>> OpenReplaySettings(const Recording& r) {
  auto settings = TemporarySettings::Make("ember-replay");
  if (!settings) return settings;
  PlayerPrefs::Open((*settings)->file());
  // A record of 0 leaves the key unset in the new settings file.
  if (r.highscore != 0) PlayerPrefs::SetFloat("highscore", r.highscore);
  return settings;
}

Result<std::string> ReplayHeadless(const Recording& r) {
  if (Result<void> playable = CheckPlayable(r); !playable) return Failure{playable.error()};
  auto settings = OpenReplaySettings(r);
  if (!settings) return Failure{settings.error()};
  // Declared after the settings, so it is destroyed before them. The seed is set before the scene
  // loads, so random numbers drawn while loading also come from it.
  Engine engine;
  Random::InitState(r.seed);
  RecordedPlayer player(r.bot);
  RoundRunner runner(engine, player, r.seed);
  if (Result<void> loaded = runner.LoadScene(r.scene); !loaded) return Failure{loaded.error()};
  return PlayRecordedRounds(
      runner, r, [&r](Engine& e, ScriptedInput& input, const ReplayFrame& frame, long long) {
        RunRecordedFrame(e, input, r, frame);
      });
}

Result<Recording> LoadRecording(const std::string& path) {
  // Binary, because the check sum covers exact bytes and a translation of line ends would change
  // them.
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure{"cannot read " + path};
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file arrives as empty text and is refused for its missing end line.
  Result<Recording> read = ReadRecording(text.str());
  if (!read) return Failure{path + " is not a whole recording: " + read.error()};
  if (Result<void> playable = CheckPlayable(*read); !playable)
    return Failure{path + ": " + playable.error()};
  return read;
}

Result<void> SaveRecording(const std::string& path, const Recording& r) {
  if (Result<void> written = WriteFileAtomically(path, WriteRecording(r)); !written)
    return Failure{"cannot write the recording " + path + ": " + written.error()};
  return {};
}

}  // namespace ember::app
