// Recordings: a recorded run plays back to the same result, whoever played it; a recording of
// another build, a damaged or a cut one, or one that would play out differently, is refused
// with a reason; and the file keeps exactly the frames it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bots.h"
#include "app/replay_file.h"
#include "app/replay_run.h"
#include "app/round_json.h"
#include "app/round_runner.h"
#include "app/run_ember.h"
#include "app/start_scene.h"
#include "app/temporary_settings.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"

namespace ember::app {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Sounds::Clear();
    PlayerPrefs::Close();
    ForgetTheSession();
    SetAssetRoot(EMBER_ASSETS_DIR);
    dir = fs::temp_directory_path() /
          ("ember_replay_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ForgetTheSession();
    PlayerPrefs::Close();
    Sounds::Clear();
    Debug::SetEchoToStderr(true);
    fs::remove_all(dir);
  }

  // The session outlives an engine; each run here starts as a fresh process does.
  static void ForgetTheSession() {
    Engine engine;
    GameSession::Instance().SetState(GameState::Uninitialized);
  }

  // Records `rounds` rounds of `bot` in this process, as `ember sim --record` does.
  Recording RecordBot(const std::string& botName, int rounds, std::uint32_t seed,
                      double maxSeconds = 300) {
    auto settings = TemporarySettings::Make("ember-replay-test");
    EXPECT_TRUE(settings);
    PlayerPrefs::Open((*settings)->file());
    Recording r = NewRecording(seed, botName, kGameScene, maxSeconds, 0);
    r.frameSeconds = RoundRunner::kFrameSeconds;
    Engine engine;
    Random::InitState(seed);
    std::unique_ptr<Bot> bot = MakeBot(botName, seed);
    RoundRunner runner(engine, *bot, seed);
    runner.SetFrameObserver([&r](const InputState& held) { r.AddFrame(SeenFrame(held)); });
    EXPECT_TRUE(runner.LoadScene(kGameScene));
    for (int round = 1; round <= rounds; ++round) {
      RoundResult result = runner.PlayRound(round, maxSeconds);
      r.EndRound(round, runner.framesPlayed(), RoundJsonLine(result));
    }
    GameSession::Instance().SetState(GameState::Uninitialized);
    return r;
  }

  fs::path dir;
};

TEST_F(Replay, EveryBotsRoundReplaysToTheSameResult) {
  for (const std::string& bot : BotNames()) {
    SCOPED_TRACE(bot);
    // Two rounds: the second begins where the first left the game (its record, the level
    // drawn on), and must still come out the same.
    Recording r = RecordBot(bot, 2, 23, 60);
    Result<Recording> read = ReadRecording(WriteRecording(r));
    ASSERT_TRUE(read) << read.error();
    Result<std::string> replayed = ReplayHeadless(*read);
    ForgetTheSession();
    ASSERT_TRUE(replayed) << replayed.error();
    EXPECT_EQ(*replayed, r.rounds.back().json);
  }
}

// A player at the window: irregular frame times, presses made while the round waits, and a
// while between rounds before the next press, as `play --record` records them.
TEST_F(Replay, APlayersRunReplaysToTheSameResult) {
  Recording r;
  {
    auto settings = TemporarySettings::Make("ember-replay-test");
    ASSERT_TRUE(settings);
    PlayerPrefs::Open((*settings)->file());
    PlayerPrefs::SetFloat("highscore", 42.5f);  // a record from earlier runs
    Engine engine;
    Random::InitState(5);
    r = NewRecording(5, "player", kGameScene, 120, 42.5f);
    std::unique_ptr<Bot> player = MakeRecordedPlayer(r);
    RoundRunner runner(engine, *player, 5);
    ASSERT_TRUE(runner.LoadScene(kGameScene));
    long frame = 0;
    int waiting = 0;
    std::int64_t micros = 0;
    PlayerFrames source;
    source.poll = [&](InputState& held) {
      const GameState state = GameSession::Instance().state();
      waiting = state == GameState::Result ? waiting + 1 : 0;
      // A short press starts a round; after a while on the result, a press starts the next.
      const bool press = (state == GameState::WaitingToPlay && frame % 20 < 4) ||
                         (state == GameState::Playing && frame % 50 < 20) || waiting > 140;
      held.keys.set(static_cast<std::size_t>(KeyCode::Space), press);
      held.mousePosition = {static_cast<float>(frame % 300), 200.5f};
      return ++frame < 9000;
    };
    source.latch = [&] {
      micros += 14000 + (frame % 7) * 1100;  // 14 to 20.6 ms
      engine.simulatedClock()->Set(MicrosToSeconds(micros));
      return micros;
    };
    int rounds = RecordPlayerRounds(runner, r, source, [] {});
    GameSession::Instance().SetState(GameState::Uninitialized);
    ASSERT_GE(rounds, 2) << "the scripted player should end at least two rounds";
  }
  EXPECT_GT(r.rounds.front().frames, r.rounds.front().played) << "no frames between rounds";
  Result<Recording> read = ReadRecording(WriteRecording(r));
  ASSERT_TRUE(read) << read.error();
  Result<std::string> replayed = ReplayHeadless(*read);
  ASSERT_TRUE(replayed) << replayed.error();
  EXPECT_EQ(*replayed, r.rounds.back().json);
  EXPECT_NE(r.rounds.back().json.find("\"bot\":\"player\""), std::string::npos);
}

// Other keys than recorded (the file itself whole): the replay notices and refuses.
TEST_F(Replay, AReplayThatGoesAnotherWayIsRefused) {
  Recording r = RecordBot("steady", 1, 9, 60);
  ASSERT_GT(r.inputs.size(), 2u);
  r.inputs.resize(2);  // the flame is let go of early
  Result<std::string> replayed = ReplayHeadless(r);
  ASSERT_FALSE(replayed);
  EXPECT_TRUE(replayed.error().find("another") != std::string::npos) << replayed.error();
}

TEST_F(Replay, ARecordingOfAnotherBuildIsRefused) {
  Recording r = RecordBot("drop", 1, 3, 30);
  struct Case {
    const char* what;
    void (*change)(Recording&);
  };
  const Case cases[] = {
      {"build", [](Recording& x) { x.buildId = "fnv1a64-exe:0123456789abcdef"; }},
      {"version", [](Recording& x) { x.gameVersion = "0.0.1"; }},
      {"assets", [](Recording& x) { x.assetsId = "fnv1a64:0123456789abcdef"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording other = r;
    c.change(other);
    const fs::path file = dir / "other.replay";
    WriteFile(file, WriteRecording(other));
    Result<Recording> loaded = LoadRecording(file.string());
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().find("another build") != std::string::npos ||
                loaded.error().find("other game data") != std::string::npos)
        << loaded.error();
    EXPECT_FALSE(ReplayHeadless(other));
  }
}

TEST_F(Replay, ADamagedOrCutRecordingIsRefused) {
  const std::string whole = WriteRecording(RecordBot("random", 1, 4, 20));
  ASSERT_TRUE(ReadRecording(whole));
  std::vector<std::string> lines = Lines(whole);
  const std::size_t inputLine = 13;  // the first input line after the header and the screen
  ASSERT_EQ(lines[inputLine].rfind("input ", 0), 0u) << lines[inputLine];
  std::string flipped = whole;
  flipped[whole.find(lines[inputLine]) + 6] ^= 1;  // another first frame index or key set
  std::string withoutEnd = whole.substr(0, whole.rfind("end "));
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "cut short"},
      {"cut mid-line", whole.substr(0, whole.size() / 2), "middle of a line"},
      {"cut before the end line", withoutEnd, "cut short"},
      {"cut before the result", whole.substr(0, whole.find("result ")), "cut short"},
      {"a changed byte", flipped, ""},
      {"a line added after the end", whole + "input 0 0 0 0 0x0p+0 0x0p+0\n", "follows the end"},
      {"not a recording", "{\"round\":1}\n", "not a replay"},
      {"a later format", "ember-replay 2\n", "format version 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result<Recording> read = ReadRecording(c.text);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
  }
}

// The command line: record with sim, replay headless, the same line; a cut file exits 1.
TEST_F(Replay, TheCommandsRecordAndReplay) {
  using testing_app::RunEmber;
  testing_app::RunResult sim =
      RunEmber("sim --rounds 2 --seed 17 --bot random --max-seconds 30 --json --record \"" +
                   dir.string() + "\"",
               "", " 2>/dev/null");
  ASSERT_EQ(sim.exitCode, 0) << sim.out;
  std::vector<std::string> lines = Lines(sim.out);
  ASSERT_EQ(lines.size(), 2u);
  for (int round = 1; round <= 2; ++round) {
    const fs::path file = dir / ("round-" + std::to_string(round) + ".replay");
    testing_app::RunResult replay =
        RunEmber("replay --headless \"" + file.string() + "\"", "", " 2>/dev/null");
    EXPECT_EQ(replay.exitCode, 0);
    EXPECT_EQ(replay.out, lines[static_cast<std::size_t>(round) - 1] + "\n");
  }
  const std::string text = ReadFile(dir / "round-2.replay");
  WriteFile(dir / "cut.replay", text.substr(0, text.size() - 30));
  testing_app::RunResult cut =
      RunEmber("replay --headless \"" + (dir / "cut.replay").string() + "\"");
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_NE(cut.out.find("is not a whole recording"), std::string::npos) << cut.out;
}

// Only what changes is kept, and reading gives back every frame as it was added.
TEST(ReplayFile, FramesRoundTripThroughTheCompactFile) {
  for (bool timed : {false, true}) {
    SCOPED_TRACE(timed ? "timed clock" : "fixed clock");
    Recording r;
    r.gameVersion = "1.2.3";
    r.buildId = "test";
    r.assetsId = "test";
    r.bot = "player";
    r.scene = "Generator";
    r.maxSeconds = 300;
    r.highscore = 12.25f;
    r.timedClock = timed;
    r.frameSeconds = 1.0 / 60;
    std::vector<ReplayFrame> frames;
    std::int64_t micros = 0;
    for (int f = 0; f < 200; ++f) {
      ReplayFrame frame;
      frame.input.keys.set(static_cast<std::size_t>(KeyCode::Space), (f / 10) % 2 == 1);
      frame.input.keys.set(static_cast<std::size_t>(KeyCode::RightArrow), f == 57);
      frame.input.mouseButton0 = f > 150;
      frame.input.touchCount = f > 180 ? 2 : 0;
      frame.input.mousePosition = {f > 120 ? 0.1f * static_cast<float>(f / 10) : 0, -3.75f};
      frame.screenWidth = f < 100 ? 1280 : 1920;
      frame.screenHeight = f < 100 ? 720 : 1080;
      micros += timed ? 16000 + (f * 37) % 900 : 0;
      frame.clockMicros = micros;
      frames.push_back(frame);
      r.AddFrame(frame);
      if (f == 99) r.EndRound(1, 80, "{\"round\":1}");
    }
    r.EndRound(2, 100, "{\"round\":2}");
    EXPECT_EQ(r.screens.size(), 2u);
    EXPECT_LT(r.inputs.size(), 60u);

    Result<Recording> read = ReadRecording(WriteRecording(r));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->highscore, 12.25f);
    if (!timed) {
      EXPECT_EQ(read->frameSeconds, 1.0 / 60);  // every bit of the frame time
    }
    ASSERT_EQ(read->rounds.size(), 2u);
    EXPECT_EQ(read->rounds[0].played, 80);
    EXPECT_EQ(read->rounds[1].frames, 100);
    EXPECT_EQ(read->rounds[1].json, "{\"round\":2}");
    ReplayCursor cursor(*read);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      ASSERT_FALSE(cursor.done());
      ReplayFrame back = cursor.Next();
      EXPECT_TRUE(SameInput(back.input, frames[f].input)) << "frame " << f;
      EXPECT_EQ(back.screenWidth, frames[f].screenWidth) << "frame " << f;
      EXPECT_EQ(back.screenHeight, frames[f].screenHeight) << "frame " << f;
      if (timed) {
        EXPECT_EQ(back.clockMicros, frames[f].clockMicros) << "frame " << f;
      }
    }
    EXPECT_TRUE(cursor.done());
  }
}

}  // namespace
}  // namespace ember::app
