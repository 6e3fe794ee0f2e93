// The game session: state changes with their log lines, music and flame; the delayed fire stop;
// the stored settings; the input queries.
#include "flow/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/delayed_action.h"
#include "core/sounds.h"
#include "fire/fire_system.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "player/player.h"

namespace ember {
namespace {

using Names = std::vector<std::string>;

// Copies the names out, so a test can keep the list from before a state change and compare it with
// the list after. A missing group and an empty one both come back as an empty list.
Names MusicMembers() {
  const Names* members = Sounds::GroupMembers("Music");
  return members ? *members : Names{};
}

// Every test starts from a fresh engine, an empty sound registry holding the music of the game,
// empty settings and the session back in Uninitialized.
class GameSessionTest : public ::testing::Test {
 protected:
  // The sound registry, the settings and the session belong to the process and not to the fixture,
  // so whatever an earlier test left in them is reset here. The engine is a member and therefore
  // exists before this runs, which the objects created below rely on.
  void SetUp() override {
    Sounds::Clear();
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // The engine gets the address of `input`, so a test steers it by changing that member and then
    // running a frame.
    engine.SetInputSource(&input);
    std::vector<AudioSource*> sources;
    // These three names are the ones the music expectations below are written in; a name missing
    // here could not show up as a member of the group.
    for (const char* name : {"MusicMenu", "Music (1)", "BurnBackground"}) {
      GameObject* go = GameObject::Create(name);
      auto* source = go->AddComponent<AudioSource>();
      source->playOnAwake = false;
      sources.push_back(source);
    }
    Sounds::AddSources(sources);
    session.SetState(GameState::Uninitialized);
  }
  // Runs before the members are destroyed, so the session leaves its last state while the engine
  // and its objects still exist.
  void TearDown() override {
    session.SetState(GameState::Uninitialized);
    Sounds::Clear();
    PlayerPrefs::Close();
  }

  // Moves to `state` without the test watching.
  void Arrange(GameState state) { session.SetState(state); }

  Engine engine;
  ScriptedInput input;
  // A reference to the one session of the process: a new fixture does not make a new session,
  // which is why both SetUp and TearDown put the state back.
  GameSession& session = GameSession::Instance();
};

TEST_F(GameSessionTest, InstanceIsTheSameObjectEveryTime) {
  EXPECT_EQ(&GameSession::Instance(), &GameSession::Instance());
}

// Takes the music and the number of faders after the first change to MainMenu, then asks for
// MainMenu again and expects no log line, no call to the listener, the same music and no
// additional fader.
TEST_F(GameSessionTest, SettingThePresentStateAgainChangesNothing) {
  Arrange(GameState::MainMenu);
  Names music = MusicMembers();
  std::size_t faders = Sounds::FaderCount();
  int told = 0;
  Subscription listening = session.OnGameStateChanged.Subscribe([&](GameState) { ++told; });
  // Capturing starts after the arranging, so the line logged by the first change to MainMenu is
  // not counted.
  LogCapture log;

  session.SetState(GameState::MainMenu);

  // The session outlives this test and the listener writes to a local variable, so it is
  // unsubscribed before the local goes away.
  listening.Reset();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(told, 0);
  EXPECT_EQ(MusicMembers(), music);
  EXPECT_EQ(Sounds::FaderCount(), faders);
}

// One transition and what must follow from it. `logLine` is the whole line, and `musicAfter` is
// compared as a list, so the order of the names counts too.
struct StateChangeCase {
  GameState from;
  GameState to;
  const char* logLine;
  Names musicAfter;
};

class StateChangeTest : public GameSessionTest,
                        public ::testing::WithParamInterface<StateChangeCase> {};

// Goes through MainMenu to `from`, starts listening and capturing, and only then makes the change
// under test. For Playing > Result that means exactly one log line, one call with Result, and the
// music MusicMenu followed by BurnBackground.
TEST_P(StateChangeTest, LogsTheChangeSetsTheMusicAndTellsTheListeners) {
  const StateChangeCase& c = GetParam();
  Arrange(GameState::MainMenu);  // the music starts as the menu's
  // For the cases that start in MainMenu this asks for the state already set, which changes
  // nothing.
  Arrange(c.from);
  std::vector<GameState> told;
  Subscription listening =
      session.OnGameStateChanged.Subscribe([&](GameState s) { told.push_back(s); });
  LogCapture log;

  session.SetState(c.to);

  listening.Reset();
  // The full list is compared, so a second log line from the same change would fail as well.
  EXPECT_EQ(log.lines(), Names{c.logLine});
  EXPECT_EQ(session.state(), c.to);
  EXPECT_EQ(told, std::vector<GameState>{c.to});
  EXPECT_EQ(MusicMembers(), c.musicAfter);
}

// WaitingToPlay and MainMenu are expected with the menu music alone and Result with a second track
// beside it. Leaving Playing for Cutscene or ResultBurning must keep the music of the round, while
// CutsceneIntro must leave the group without members.
INSTANTIATE_TEST_SUITE_P(
    Transitions, StateChangeTest,
    ::testing::Values(
        StateChangeCase{GameState::MainMenu,
                        GameState::WaitingToPlay,
                        "MainMenu > WaitingToPlay",
                        {"MusicMenu"}},
        StateChangeCase{
            GameState::WaitingToPlay, GameState::Playing, "WaitingToPlay > Playing", {"Music (1)"}},
        StateChangeCase{GameState::Playing,
                        GameState::Result,
                        "Playing > Result",
                        {"MusicMenu", "BurnBackground"}},
        StateChangeCase{
            GameState::Result, GameState::WaitingToPlay, "Result > WaitingToPlay", {"MusicMenu"}},
        StateChangeCase{GameState::Result, GameState::MainMenu, "Result > MainMenu", {"MusicMenu"}},
        StateChangeCase{
            GameState::MainMenu, GameState::CutsceneIntro, "MainMenu > CutsceneIntro", {}},
        StateChangeCase{
            GameState::Playing, GameState::Cutscene, "Playing > Cutscene", {"Music (1)"}},
        StateChangeCase{GameState::Playing,
                        GameState::ResultBurning,
                        "Playing > ResultBurning",
                        {"Music (1)"}}));

// Each listener appends its own number, so the list shows both the order of the calls and that
// each was called once for the one change.
TEST_F(GameSessionTest, ListenersAreToldInTheOrderTheySubscribed) {
  std::vector<int> order;
  Subscription first = session.OnGameStateChanged.Subscribe([&](GameState) { order.push_back(1); });
  Subscription second =
      session.OnGameStateChanged.Subscribe([&](GameState) { order.push_back(2); });
  session.SetState(GameState::MainMenu);
  first.Reset();
  second.Reset();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

class GameSessionFlameTest : public GameSessionTest {
 protected:
  // The base SetUp comes first: the flame is then made in a session that is already back in
  // Uninitialized, and no state change of the set-up can switch it.
  void SetUp() override {
    GameSessionTest::SetUp();
    flame = GameObject::Create("Player");
    flame->AddComponent<Player>();
  }
  GameObject* flame = nullptr;
};

// No frame runs between a state change and its check, so the flame has to be switched within
// SetState itself.
TEST_F(GameSessionFlameTest, LeavingPlayingSwitchesTheFlameOffAndWaitingSwitchesItOn) {
  Arrange(GameState::WaitingToPlay);
  Arrange(GameState::Playing);
  EXPECT_TRUE(flame->activeSelf());

  session.SetState(GameState::Result);
  EXPECT_FALSE(flame->activeSelf());

  session.SetState(GameState::WaitingToPlay);
  EXPECT_TRUE(flame->activeSelf());
}

TEST_F(GameSessionFlameTest, EnteringPlayingSwitchesTheFlameOn) {
  // Switched off by hand first, and Playing is entered straight from Uninitialized, so only
  // entering Playing can have switched the flame on again.
  flame->SetActive(false);
  session.SetState(GameState::Playing);
  EXPECT_TRUE(flame->activeSelf());
}

// Only the flame and the fire grid in Instance (the latest made) are switched, as the game
// scene has one of each.
TEST_F(GameSessionFlameTest, OnlyTheFlameAndTheFireGridInInstanceAreSwitched) {
  // Made after the flame of the fixture, so this one is in Instance and the fixture's flame is the
  // one that must be left alone.
  GameObject* later = GameObject::Create("Player");
  later->AddComponent<Player>();
  auto* firstGrid = GameObject::Create("FireSystem")->AddComponent<FireSystem>();
  auto* grid = GameObject::Create("FireSystem")->AddComponent<FireSystem>();
  // Both grids start stopped, so a grid found running afterwards must have been started by the
  // session.
  firstGrid->SetRunning(false);
  grid->SetRunning(false);
  Arrange(GameState::WaitingToPlay);
  session.SetState(GameState::Playing);
  EXPECT_TRUE(grid->Running());
  EXPECT_FALSE(firstGrid->Running());
  session.SetState(GameState::Result);
  EXPECT_FALSE(later->activeSelf());
  EXPECT_TRUE(flame->activeSelf());
  // Passes the five seconds between a result and the stop of the fire, so the delayed stop is also
  // checked against the grid in Instance.
  engine.RunFor(5.1);
  EXPECT_FALSE(grid->Running());
}

// Neither a flame nor a fire grid is created here, so entering Playing and Result must cope with
// both being absent.
TEST_F(GameSessionTest, WithoutAFlameStateChangesStillWork) {
  Arrange(GameState::WaitingToPlay);
  Arrange(GameState::Playing);
  session.SetState(GameState::Result);
  EXPECT_EQ(session.state(), GameState::Result);
}

// The fire grid of the game scene, stopped as it is between rounds.
FireSystem* MakeStoppedFireGrid() {
  // As the latest grid made it is the one the session switches. Starting it stopped lets a test
  // tell a grid the session started from one that was running anyway.
  auto* fire = GameObject::Create("FireSystem")->AddComponent<FireSystem>();
  fire->SetRunning(false);
  return fire;
}

// WaitingToPlay must leave the grid stopped; Playing starts it at once, with no frame in between.
TEST_F(GameSessionTest, PlayingSetsTheFireGridRunning) {
  FireSystem* fire = MakeStoppedFireGrid();
  Arrange(GameState::WaitingToPlay);
  EXPECT_FALSE(fire->Running());
  session.SetState(GameState::Playing);
  EXPECT_TRUE(fire->Running());
}

TEST_F(GameSessionTest, AResultStopsTheFireFiveSecondsOfGameTimeLater) {
  FireSystem* fire = MakeStoppedFireGrid();
  Arrange(GameState::Playing);
  session.SetState(GameState::Result);
  DelayedActionTime* scheduler = DelayedAction::time();
  ASSERT_TRUE(session.pendingFireStop().has_value());
  EXPECT_EQ(scheduler->pendingCount(), 1u);

  engine.RunFor(4.9);
  EXPECT_EQ(scheduler->pendingCount(), 1u);
  EXPECT_TRUE(fire->Running());  // the fire burns on behind the result
  engine.RunFor(0.2);
  EXPECT_EQ(scheduler->pendingCount(), 0u);
  EXPECT_FALSE(fire->Running());
}

// With the time scale at 0, six seconds of running are longer than the delay and yet must not use
// up any of it. After the pause the full five seconds are still to go, hence the second run of
// 5.1.
TEST_F(GameSessionTest, TheFireStopWaitsThroughAPause) {
  Arrange(GameState::Playing);
  session.SetState(GameState::Result);
  Time::SetTimeScale(0);
  engine.RunFor(6);
  EXPECT_EQ(DelayedAction::time()->pendingCount(), 1u);
  Time::SetTimeScale(1);
  engine.RunFor(5.1);
  EXPECT_EQ(DelayedAction::time()->pendingCount(), 0u);
}

// Each round leaves Result after 2 of the 5 seconds and then runs 4 more. At 6 seconds a stop that
// was not cancelled would have been carried out, and the grid would no longer be running.
TEST_F(GameSessionTest, LeavingResultBeforeTheFireStopsCancelsTheStop) {
  FireSystem* fire = MakeStoppedFireGrid();
  for (GameState next : {GameState::WaitingToPlay, GameState::MainMenu}) {
    // Entering Playing sets the grid running again, so the second round does not depend on how the
    // first one left it.
    Arrange(GameState::Playing);
    Arrange(GameState::Result);
    engine.RunFor(2);
    session.SetState(next);
    EXPECT_EQ(DelayedAction::time()->pendingCount(), 0u) << GameStateName(next);
    engine.RunFor(4);
    EXPECT_TRUE(fire->Running()) << GameStateName(next);
  }
}

// ---- stored settings ---------------------------------------------------------------------

TEST_F(GameSessionTest, SettingsNeverWrittenReadAsTheirDefaults) {
  // SetUp has deleted all stored values, so each getter has to supply its own default. The camera
  // shake is the one flag here that is on when nothing is stored.
  EXPECT_EQ(session.GetHighscore(), 0);
  EXPECT_FALSE(session.GetMusicMuted());
  EXPECT_FLOAT_EQ(session.GetMusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(session.GetSfxVolume(), 0.8f);
  EXPECT_FALSE(session.GetSfxMuted());
  EXPECT_FALSE(session.GetSaveBattery());
  EXPECT_EQ(session.GetQuality(), "Ultra");
  EXPECT_FALSE(session.GetPlayWithoutHolding());
  EXPECT_TRUE(session.CameraShakeEnabled());
  EXPECT_FALSE(session.GetFullscreen());
}

// Reads the values back from PlayerPrefs and not through the getters, because a setter and a
// getter sharing a wrong key would agree with each other and hide the mistake.
TEST_F(GameSessionTest, SettersWriteTheirOwnCaseSensitiveKeys) {
  session.SetHighscore(123.5f);
  session.SetMusicMuted(true);
  session.SetMusicVolume(0.25f);
  session.SetSfxVolume(0.5f);
  session.SetSfxMuted(true);
  session.SetSaveBattery(true);
  session.SetQuality("Low");
  session.SetPlayWithoutHolding(true);
  session.SetCameraShake(false);
  session.SetFullscreen(true);

  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("highscore"), 123.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("musicMuted"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SfxVolume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("SfxMuted"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("saveBattery"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Low");
  EXPECT_EQ(PlayerPrefs::GetInt("playWithoutHolding"), 1);
  // The 1 is the answer for a missing key, so a 0 here can only be a stored one.
  EXPECT_EQ(PlayerPrefs::GetInt("cameraShake", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("fullscreen"), 1);
  // The sound effect keys begin with a capital S, unlike the music keys. Changing the case would
  // make values stored earlier unreadable.
  EXPECT_FALSE(PlayerPrefs::HasKey("sfxVolume"));
  EXPECT_FALSE(PlayerPrefs::HasKey("sfxMuted"));

  session.SetMusicMuted(false);
  EXPECT_EQ(PlayerPrefs::GetInt("musicMuted"), 0);
  EXPECT_FALSE(session.GetMusicMuted());
}

TEST_F(GameSessionTest, AnyNonZeroStoredFlagReadsAsTrue) {
  // Values above 1 and below 0 are used on purpose: a getter testing for `== 1` or `> 0` would
  // fail on some of them.
  PlayerPrefs::SetInt("musicMuted", 5);
  PlayerPrefs::SetInt("SfxMuted", -1);
  PlayerPrefs::SetInt("saveBattery", 2);
  PlayerPrefs::SetInt("playWithoutHolding", 3);
  PlayerPrefs::SetInt("fullscreen", -4);
  EXPECT_TRUE(session.GetMusicMuted());
  EXPECT_TRUE(session.GetSfxMuted());
  EXPECT_TRUE(session.GetSaveBattery());
  EXPECT_TRUE(session.GetPlayWithoutHolding());
  EXPECT_TRUE(session.GetFullscreen());
  PlayerPrefs::SetInt("cameraShake", 0);  // only a stored 0 turns the shake off
  EXPECT_FALSE(session.CameraShakeEnabled());
  PlayerPrefs::SetInt("cameraShake", 7);
  EXPECT_TRUE(session.CameraShakeEnabled());
}

TEST_F(GameSessionTest, AnEmptyQualityStoresUltra) {
  // Stores another quality first; otherwise Ultra could be just the default of a key never
  // written.
  session.SetQuality("Medium");
  session.SetQuality("");
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Ultra");
  EXPECT_EQ(session.GetQuality(), "Ultra");
}

// Each setter on its own, on a fresh file: its key must be in the file once the writer is done,
// so a setter that only changes the value in memory fails here by name.
TEST_F(GameSessionTest, EverySetterFlushesTheStoreAtOnce) {
  struct SetterCase {
    const char* setter;
    std::function<void(GameSession&)> set;
    const char* key;
    // The entry expected in the file, with the type beside the value. The float cases use 42.5,
    // 0.25 and 0.5, which a float holds exactly, so comparing them with a double from the JSON
    // needs no tolerance.
    nlohmann::json stored;
  };
  const SetterCase cases[] = {
      {"SetHighscore",
       [](GameSession& s) { s.SetHighscore(42.5f); },
       "highscore",
       {{"type", "float"}, {"value", 42.5}}},
      {"SetMusicMuted",
       [](GameSession& s) { s.SetMusicMuted(true); },
       "musicMuted",
       {{"type", "int"}, {"value", 1}}},
      {"SetMusicVolume",
       [](GameSession& s) { s.SetMusicVolume(0.25f); },
       "musicVolume",
       {{"type", "float"}, {"value", 0.25}}},
      {"SetSfxVolume",
       [](GameSession& s) { s.SetSfxVolume(0.5f); },
       "SfxVolume",
       {{"type", "float"}, {"value", 0.5}}},
      {"SetSfxMuted",
       [](GameSession& s) { s.SetSfxMuted(true); },
       "SfxMuted",
       {{"type", "int"}, {"value", 1}}},
      {"SetSaveBattery",
       [](GameSession& s) { s.SetSaveBattery(true); },
       "saveBattery",
       {{"type", "int"}, {"value", 1}}},
      {"SetQuality",
       [](GameSession& s) { s.SetQuality("Medium"); },
       "quality",
       {{"type", "string"}, {"value", "Medium"}}},
      {"SetPlayWithoutHolding",
       [](GameSession& s) { s.SetPlayWithoutHolding(true); },
       "playWithoutHolding",
       {{"type", "int"}, {"value", 1}}},
      {"SetCameraShake",
       [](GameSession& s) { s.SetCameraShake(false); },
       "cameraShake",
       {{"type", "int"}, {"value", 0}}},
      {"SetFullscreen",
       [](GameSession& s) { s.SetFullscreen(true); },
       "fullscreen",
       {{"type", "int"}, {"value", 1}}},
  };
  // Lies below the build directory, in a folder of its own, since the loop deletes it completely
  // before each case.
  const std::filesystem::path dir =
      std::filesystem::path(EMBER_BINARY_DIR) / "test_output" / "game_session_settings";
  const std::filesystem::path file = dir / "settings.json";
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.setter);
    // Removing the old file keeps the key of the previous setter out of this round; the comparison
    // at the end accepts one key only.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlayerPrefs::Open(file);  // no file: an empty store
    c.set(session);
    EXPECT_TRUE(PlayerPrefs::Flush());
    std::ifstream in(file);
    // Records the failure and goes on, so the remaining setters are still tried. Parsing a stream
    // that could not be opened would throw and end the test.
    if (!in.good()) {
      ADD_FAILURE() << "nothing was written";
      continue;
    }
    const nlohmann::json values = nlohmann::json::parse(in)["values"];
    // The nested braces build a JSON object with the single pair key and entry. Comparing the
    // whole object also catches a setter that writes a second key.
    EXPECT_EQ(values, nlohmann::json({{c.key, c.stored}}));
  }
  // Closes the store before its directory is deleted, so it no longer refers to a file in there.
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

// ---- input -------------------------------------------------------------------------------

struct InputCase {
  // Used only in failure messages; the other inputs are the state held in the frame, and `pressed`
  // and `boost` are the answers expected for it.
  const char* what;
  bool space, mouse, right;
  int touches;
  bool pressed, boost;
};

class InputQueryTest : public GameSessionTest, public ::testing::WithParamInterface<InputCase> {};

// The order matters: the input is set, a frame takes it in, SampleInput stores it, and only then
// are the questions asked.
TEST_P(InputQueryTest, ReadsThePresentFrame) {
  const InputCase& c = GetParam();
  input.SetKey(KeyCode::Space, c.space);
  input.SetMouseButton0(c.mouse);
  input.SetKey(KeyCode::RightArrow, c.right);
  input.SetTouchCount(c.touches);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_EQ(session.IsPressed(), c.pressed) << c.what;
  EXPECT_EQ(session.IsBoostPressed(), c.boost) << c.what;
}

// Boost never comes without a press: the right arrow alone gives neither, and together with space
// or the mouse it gives both. Touches need no arrow, as two fingers or more are press and boost at
// once.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputQueryTest,
    ::testing::Values(InputCase{"nothing", false, false, false, 0, false, false},
                      InputCase{"space", true, false, false, 0, true, false},
                      InputCase{"mouse button 0", false, true, false, 0, true, false},
                      InputCase{"one finger", false, false, false, 1, true, false},
                      InputCase{"two fingers", false, false, false, 2, true, true},
                      InputCase{"three fingers", false, false, false, 3, true, true},
                      InputCase{"right arrow alone", false, false, true, 0, false, false},
                      InputCase{"space and right arrow", true, false, true, 0, true, true},
                      InputCase{"mouse and right arrow", false, true, true, 0, true, true}));

// Changes the input and runs a frame without sampling; the answers must stay as they were until
// the next SampleInput. It is checked in both directions, for keys let go and for fingers put
// down.
TEST_F(GameSessionTest, TheQuestionsReadTheLastSampleNotTheInputSinceThen) {
  input.SetKey(KeyCode::Space, true);
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFrames(1);
  session.SampleInput();
  input.SetKey(KeyCode::Space, false);
  input.SetKey(KeyCode::RightArrow, false);
  engine.RunFrames(1);
  EXPECT_TRUE(session.IsPressed());
  EXPECT_TRUE(session.IsBoostPressed());
  session.SampleInput();
  EXPECT_FALSE(session.IsPressed());
  EXPECT_FALSE(session.IsBoostPressed());
  input.SetTouchCount(2);
  engine.RunFrames(1);
  EXPECT_FALSE(session.IsBoostPressed()) << "two fingers since the sample";
  session.SampleInput();
  EXPECT_TRUE(session.IsBoostPressed());
}

// SampleInput is not called here, so unlike the press and boost queries this one must follow the
// frames themselves. It is false while held, true in the first frame after letting go and false
// again one frame later.
TEST_F(GameSessionTest, WasReleasedHoldsOnlyInTheFrameOfTheRelease) {
  for (bool useSpace : {true, false}) {
    auto hold = [&](bool held) {
      if (useSpace)
        input.SetKey(KeyCode::Space, held);
      else
        input.SetMouseButton0(held);
    };
    hold(true);
    // Two frames, so that the button is already held and not just going down when it is checked.
    engine.RunFrames(2);
    EXPECT_FALSE(session.WasReleased());
    hold(false);
    engine.RunFrames(1);
    EXPECT_TRUE(session.WasReleased()) << (useSpace ? "space" : "mouse");
    engine.RunFrames(1);
    EXPECT_FALSE(session.WasReleased()) << (useSpace ? "space" : "mouse");
  }
}

// ---- playing without holding -------------------------------------------------------------

// One frame of input and what the press query answers in it, sampled once and read twice, as
// the flame's step and the boost's question may both read it.
struct TapFrame {
  // `space` and `mouse` say what is held down during the frame, not what was just pressed;
  // `lifting` is the answer expected in that frame.
  const char* what;
  bool space, mouse;
  bool lifting;
};

class PlayWithoutHoldingTest : public GameSessionTest {
 protected:
  void SetUp() override {
    GameSessionTest::SetUp();
    // Has to follow the base SetUp, which deletes all settings and would take this one with it.
    session.SetPlayWithoutHolding(true);
    Arrange(GameState::WaitingToPlay);
    engine.RunFrames(1);
    session.SampleInput();  // nothing held: forgets what an earlier engine held
  }
  void TearDown() override {
    // The switch goes back to off before the base TearDown closes the settings.
    session.SetPlayWithoutHolding(false);
    GameSessionTest::TearDown();
  }
  // Runs one frame and takes one sample for each entry. The second read must give the same answer:
  // switching belongs to the sample, and a query that switched would flip the result.
  void Run(const std::vector<TapFrame>& frames) {
    for (const TapFrame& f : frames) {
      input.SetKey(KeyCode::Space, f.space);
      input.SetMouseButton0(f.mouse);
      engine.RunFrames(1);
      session.SampleInput();
      EXPECT_EQ(session.IsPressed(), f.lifting) << f.what;
      EXPECT_EQ(session.IsPressed(), f.lifting) << f.what << " (read again)";
    }
  }
};

// A tap is the step from nothing held to something held, with space and mouse button counted
// together. The first space switches lifting on, the first click off and the second click on;
// space added while the button is down finds something already held and switches nothing.
TEST_F(PlayWithoutHoldingTest, EachTapSwitchesLiftingOnOrOff) {
  Run({{"nothing yet", false, false, false},
       {"space goes down", true, false, true},
       {"space held", true, false, true},
       {"space up: lifting stays on", false, false, true},
       {"still lifting", false, false, true},
       {"a click", false, true, false},
       {"the click held", false, true, false},
       {"released", false, false, false},
       {"another click", false, true, true},
       {"space while the button is held is no new press", true, true, true},
       {"both up", false, false, true}});
}

TEST_F(PlayWithoutHoldingTest, AFingerOnTheScreenTaps) {
  input.SetTouchCount(1);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
  input.SetTouchCount(0);
  engine.RunFrames(3);
  // This sample sees no finger on the screen, so the next touch counts as a new tap and switches
  // lifting off.
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
  input.SetTouchCount(1);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_FALSE(session.IsPressed());
}

TEST_F(PlayWithoutHoldingTest, APressNotSampledInItsFirstFrameStillTaps) {
  // Frames without a physics step sample nothing; the press counts at the next sample.
  input.SetKey(KeyCode::Space, true);
  // After three frames the key is held but no longer newly pressed, so a sample that looked only
  // for a key going down in its own frame would miss the tap.
  engine.RunFrames(3);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
}

// Lifting switched on while waiting must survive the change to Playing, go off with Result without
// any tap or new sample, and stay off in the next WaitingToPlay.
TEST_F(PlayWithoutHoldingTest, LiftingGoesOffWhenTheRoundEnds) {
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  session.SampleInput();
  ASSERT_TRUE(session.IsPressed());
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);
  session.SampleInput();
  session.SetState(GameState::Playing);  // the first tap starts the round and keeps lifting
  EXPECT_TRUE(session.IsPressed());
  session.SetState(GameState::Result);
  EXPECT_FALSE(session.IsPressed());
  session.SetState(GameState::WaitingToPlay);
  EXPECT_FALSE(session.IsPressed());
}

// Space is let go before the arrow goes down, so the boost must follow from lifting being on and
// not from a key being held.
TEST_F(PlayWithoutHoldingTest, BoostWithRightArrowWhileLifting) {
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  session.SampleInput();
  ASSERT_TRUE(session.IsPressed());
  input.SetKey(KeyCode::Space, false);
  input.SetKey(KeyCode::RightArrow, true);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsBoostPressed());
  EXPECT_TRUE(session.IsPressed());  // reading the boost taps nothing
}

// Uses the same samples under both meanings. With the setting off the answer is whether something
// is held, so it turns false at once; switched on again while space is down, lifting starts off
// and needs a new tap.
TEST_F(PlayWithoutHoldingTest, SwitchingTheSettingAppliesAtTheNextRead) {
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  session.SampleInput();
  ASSERT_TRUE(session.IsPressed());
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);
  session.SampleInput();
  session.SetPlayWithoutHolding(false);
  EXPECT_FALSE(session.IsPressed());  // holding again: nothing is held
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
  session.SetPlayWithoutHolding(true);
  EXPECT_FALSE(session.IsPressed());
  engine.RunFrames(1);
  session.SampleInput();  // held on while switching: that press is no tap
  EXPECT_FALSE(session.IsPressed());
}

}  // namespace
}  // namespace ember
