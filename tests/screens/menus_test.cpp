// The menu flow on a small menu scene: intro, main menu, the intro cutscene before the first
// round only, the game scene loaded on top behind the loading screen, the burnt school after a
// round, the rebuild, and the pause panel's openings and closings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/controls/canvas_group.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scenes/scene_loader.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "screens/animation_trigger_listener.h"
#include "screens/intro.h"
#include "screens/menus.h"
#include "screens/pause_settings.h"
#include "ui/transition.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace fs = std::filesystem;

namespace ember {
namespace {

// An element that fades in and out like the menu's own.
constexpr const char* kFadingElement = R"({"name": "Element", "components": [
  {"type": "CanvasGroup"},
  {"type": "Transition", "UseAlpha": true, "UsePosition": false, "UseScale": false, "states": [
    {"Name": "Enter", "Alpha": 0}, {"Name": "Show"},
    {"Name": "Leave", "Alpha": 0, "Delay": 0.2, "Duration": 0.5},
    {"Name": "FromRepair", "Alpha": 0.25}]}]})";

// The menu scene; INTRO stands for the intro's children.
constexpr const char* kMenuScene = R"({"objects": [
 {"name": "Menu", "components": [
   {"type": "Menus", "School": {"ref": "Main/School"}, "SchoolBurnt": {"ref": "Main/SchoolBurnt"},
    "PlayButton": {"ref": "Main/PlayButton"}, "RepairButton": {"ref": "Main/RepairButton"},
    "IsSchoolBurnt": BURNT},
   {"type": "ViewGroup"}],
  "children": [
   {"name": "Intro", "components": [{"type": "View"}, {"type": "Intro"}], "children": [INTRO]},
   {"name": "Main", "components": [{"type": "View"}], "children": [
     ELEMENT, {"name": "School"}, {"name": "SchoolBurnt"},
     {"name": "PlayButton", "components": [{"type": "Button"}]},
     {"name": "RepairButton", "components": [{"type": "Button"}]}]},
   {"name": "CutsceneIntro", "components": [{"type": "View"}], "children": [
     {"name": "Stage", "active": false, "components": [{"type": "AnimationTriggerListener"}]}]},
   {"name": "CutsceneBuildup", "components": [{"type": "View"}], "children": [
     {"name": "Stage", "components": [{"type": "AnimationTriggerListener"}]}]},
   {"name": "Loading", "components": [{"type": "View"}]},
   {"name": "Hud", "components": [{"type": "View"}]},
   {"name": "Result", "components": [{"type": "View"}]},
   {"name": "PauseSettings", "components": [{"type": "View"}, {"type": "PauseSettings"}]}]}
]})";

// The game scene as the menu sees it: something with a round controller.
constexpr const char* kGameScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "Level"}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";

std::string Replace(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
  return s;
}

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Sounds::Clear();
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    GameSession::Instance().SetState(GameState::Uninitialized);
    // Assets of their own: the game scene here is the small one above.
    root_ = fs::temp_directory_path() / ("ember_menus_" + std::to_string(getpid()));
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "resources");
    fs::copy_file(fs::path(EMBER_ASSETS_DIR) / "resources" / "EventSystem.json",
                  root_ / "resources" / "EventSystem.json", fs::copy_options::overwrite_existing);
    std::ofstream(root_ / "scenes" / "Generator.json") << kGameScene;
    SetAssetRoot(root_);
    engine.SetInputSource(&input);
    RegisterSounds({"Click", "RepairDone", "MusicMenu"});
  }
  void TearDown() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    Sounds::Clear();
    PlayerPrefs::Close();
    SetAssetRoot({});
    fs::remove_all(root_);
    Debug::SetEchoToStderr(true);
  }

  void RegisterSounds(const std::vector<std::string>& names) {
    AudioSystem& audio = *engine.GetOrAddSystem<AudioSystem>();
    AudioClip* clip = audio.AddClip("tick", std::vector<float>(8000, 0.0f), 1, 8000);  // 1 s
    std::vector<AudioSource*> sources;
    for (const std::string& name : names) {
      auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
      source->playOnAwake = false;
      source->clip = clip;
      sources.push_back(source);
    }
    Sounds::AddSources(sources);
  }

  void Build(const std::string& intro = kFadingElement, bool burnt = false) {
    std::string text =
        Replace(Replace(Replace(kMenuScene, "INTRO", intro), "ELEMENT", kFadingElement), "BURNT",
                burnt ? "true" : "false");
    ParsedDataFile parsed = ParseDataText(text, "scenes/Menu.json");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.Lines().front();
    DataErrors errors;
    BuildSceneObjects(parsed.doc, parsed.name, engine.CreateScene("Menu"), AssetCache::Current(),
                      errors);
    ASSERT_TRUE(errors.empty()) << errors.Lines().front();
    ASSERT_TRUE(Menus::Instance);
    menus = Menus::Instance.Get();
  }

  void Seconds(double s) { engine.RunFor(s, 1.0 / 60); }
  void Frames(int n) { engine.RunFrames(n, 1.0 / 60); }

  // Runs until the state is reached, at most `limit` seconds.
  bool RunUntil(GameState state, double limit = 5) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (GameSession::Instance().state() == state) return true;
      Frames(1);
    }
    return GameSession::Instance().state() == state;
  }
  // The file is read on a worker thread: waits up to 30 s of wall time, frames going on.
  bool RunUntilLoaded() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (menus->isLoading() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !menus->isLoading();
  }

  GameObject* Object(const std::string& path) const {
    Transform* t = menus->transform().Find(path);
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) const {
    GameObject* o = Object(path);
    return o && o->activeSelf();
  }
  AnimationTriggerListener& Listener(const std::string& cutscene) const {
    return *Object(cutscene + "/Stage")->GetComponent<AnimationTriggerListener>();
  }
  // The first Play's cutscene, running and skippable; `signals` counts its end signals.
  void StartSkippableCutscene(int& signals, Subscription& counting) {
    Build();
    ASSERT_TRUE(RunUntil(GameState::MainMenu));
    Seconds(0.5);
    menus->PlayGame();
    ASSERT_TRUE(RunUntil(GameState::CutsceneIntro));
    Object("CutsceneIntro/Stage")->SetActive(true);
    Listener("CutsceneIntro").skippable = true;
    counting = Listener("CutsceneIntro").OnTrigger.Subscribe([&signals](const std::string&) {
      ++signals;
    });
  }
  PauseSettings& Panel() const { return *Object("PauseSettings")->GetComponent<PauseSettings>(); }
  // Whether the sound has been started: the registry starts it with the frame's fades.
  bool Playing(const std::string& sound) {
    Frames(1);
    return Sounds::Registered(sound)->isPlaying();
  }
  void StopSounds() {
    for (const char* name : {"Click", "RepairDone"}) Sounds::Registered(name)->Stop();
  }
  bool GameSceneLoaded() const { return SceneManager::GetSceneByName("Generator") != kNoScene; }

  // From the start to the main menu, then the first round: cutscene, load, HUD.
  void ToFirstRound() {
    ASSERT_TRUE(RunUntil(GameState::MainMenu));
    Seconds(0.5);
    menus->PlayGame();
    ASSERT_TRUE(RunUntil(GameState::CutsceneIntro));
    Listener("CutsceneIntro").Trigger("done");
    ASSERT_TRUE(RunUntilLoaded());
    Seconds(0.5);
  }

  Engine engine;
  ScriptedInput input;
  Menus* menus = nullptr;
  fs::path root_;
};

TEST_F(MenusTest, TheIntroLeadsToTheMainMenuAfterItsElementsHaveLeft) {
  Build();
  EXPECT_TRUE(Shown("Intro"));
  EXPECT_EQ(GameSession::Instance().state(), GameState::Uninitialized);
  // The show runs 0.3 s, then the leave waits 0.2 s and takes 0.5 s.
  Seconds(0.9);
  EXPECT_EQ(GameSession::Instance().state(), GameState::Uninitialized);
  Seconds(0.3);
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  Seconds(1);
  EXPECT_TRUE(Shown("Main"));
  EXPECT_FALSE(Shown("Intro"));
  // No round yet: the school stays as the scene set it.
  EXPECT_TRUE(Shown("Main/School"));
  EXPECT_TRUE(Shown("Main/PlayButton"));
  EXPECT_FALSE(Shown("Main/SchoolBurnt"));
  EXPECT_FALSE(Shown("Main/RepairButton"));
}

TEST_F(MenusTest, AnIntroWithoutTransitionsGoesOnInTheFirstFrameNothingBlocks) {
  Build(R"({"name": "Logo"})");
  // The intro's own show blocks nothing; the main menu's hidden elements do not count.
  Frames(1);
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
}

TEST_F(MenusTest, TheIntroAtTheMainMenuLeavesABurntSchoolAsTheSceneSetIt) {
  Build(kFadingElement, /*burnt=*/true);
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  EXPECT_TRUE(Shown("Main/SchoolBurnt"));
  EXPECT_TRUE(Shown("Main/RepairButton"));
  EXPECT_FALSE(Shown("Main/School"));
  EXPECT_FALSE(Shown("Main/PlayButton"));
}

TEST_F(MenusTest, TheFirstPlayShowsTheCutsceneThenLoadsTheGameBehindTheLoadingScreen) {
  Build();
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  Seconds(0.5);
  StopSounds();
  menus->PlayGame();
  EXPECT_TRUE(Playing("Click"));
  // The main menu hides animated first; the cutscene follows when it has gone.
  Frames(1);
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_FALSE(Shown("CutsceneIntro"));
  ASSERT_TRUE(RunUntil(GameState::CutsceneIntro));
  EXPECT_TRUE(Shown("CutsceneIntro"));
  EXPECT_FALSE(Shown("Main"));

  Listener("CutsceneIntro").Trigger("done");
  EXPECT_TRUE(menus->isLoading());
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_TRUE(Shown("CutsceneIntro"));  // the loading screen lies over it
  EXPECT_FALSE(GameSceneLoaded());
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(GameSceneLoaded());
  ASSERT_TRUE(Level::Instance);
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  Seconds(0.5);
  EXPECT_TRUE(Shown("Hud"));
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_FALSE(Shown("CutsceneIntro"));
  // The menu scene stays, the game scene sits beside it.
  EXPECT_NE(SceneManager::GetSceneByName("Menu"), kNoScene);
}

// An intro still leaving when the first Play comes: the cutscene waits for it instead of being
// dropped, which would leave the player on a black screen in the cutscene's state.
TEST_F(MenusTest, TheCutsceneWaitsForAScreenStillLeaving) {
  const std::string slowIntro =
      Replace(kFadingElement, R"("Delay": 0.2, "Duration": 0.5)", R"("Delay": 0.2, "Duration": 3)");
  Build(slowIntro);
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  menus->PlayGame();
  ASSERT_TRUE(RunUntil(GameState::CutsceneIntro));
  EXPECT_TRUE(menus->viewGroup->IsAnyViewInTransition());  // the intro is still leaving
  Seconds(4);
  EXPECT_TRUE(Shown("CutsceneIntro"));
  EXPECT_FALSE(Shown("Intro"));
}

TEST_F(MenusTest, TheLoadStartsAfterAShortBreathOfRealTime) {
  Build();
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  menus->PlayGameWithoutCutscene();
  const double askedAt = Time::realtimeSinceStartupAsDouble();
  EXPECT_TRUE(menus->isLoading());
  EXPECT_TRUE(Shown("Loading"));
  // The loading screen has 0.3 s of real time to begin showing before the file is asked for.
  auto loadStarted = [this] {
    const SceneLoadSystem* loads = engine.GetSystem<SceneLoadSystem>();
    return GameSceneLoaded() || (loads && loads->pendingCount() > 0);
  };
  double startedAfter = -1;
  while (startedAfter < 0 && Time::realtimeSinceStartupAsDouble() - askedAt < 1) {
    Frames(1);
    if (loadStarted()) startedAfter = Time::realtimeSinceStartupAsDouble() - askedAt;
  }
  EXPECT_GE(startedAfter, 0.3 - 1e-6);
  EXPECT_LE(startedAfter, 0.3 + 1.0 / 60 + 1e-6);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(GameSceneLoaded());
}

TEST_F(MenusTest, ASecondSignalWhileLoadingIsRefusedAndTheFirstLoadCompletes) {
  Build();
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  Seconds(0.5);
  menus->PlayGame();
  ASSERT_TRUE(RunUntil(GameState::CutsceneIntro));
  LogCapture log;
  Listener("CutsceneIntro").Trigger("done");
  Seconds(0.1);
  Listener("CutsceneIntro").Trigger("done");
  EXPECT_EQ(log.lines(LogLevel::Warning),
            std::vector<std::string>{"Already loading something. Cannot load scene Generator"});
  ASSERT_TRUE(RunUntilLoaded());
  Seconds(0.5);
  EXPECT_TRUE(GameSceneLoaded());
  EXPECT_TRUE(Shown("Hud"));
  EXPECT_EQ(engine.FindObjectsOfType<Level>().size(), 1u);
}

TEST_F(MenusTest, AfterARoundTheSchoolIsBurntAndLaterPlaysSkipTheCutscene) {
  Build();
  ToFirstRound();
  Level::Instance->SetRunning(true);
  menus->GotoMainMenu();
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_FALSE(Level::Instance->Running());
  EXPECT_TRUE(menus->IsSchoolBurnt);
  Seconds(0.5);
  EXPECT_TRUE(Shown("Main"));
  EXPECT_TRUE(Shown("Main/SchoolBurnt"));
  EXPECT_TRUE(Shown("Main/RepairButton"));
  EXPECT_FALSE(Shown("Main/School"));
  EXPECT_FALSE(Shown("Main/PlayButton"));

  // The second Play restarts the loaded round at once: no cutscene, no load.
  GameSession::Instance().SetState(GameState::MainMenu);
  menus->PlayGame();
  EXPECT_FALSE(menus->isLoading());
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  Seconds(0.5);
  EXPECT_TRUE(Shown("Hud"));
  EXPECT_FALSE(Shown("CutsceneIntro"));
}

TEST_F(MenusTest, TheRebuildShowsItsCutsceneThenTheIntactSchool) {
  Build();
  ToFirstRound();
  menus->GotoMainMenu();
  Seconds(0.5);
  StopSounds();
  LogCapture log;
  menus->RepairSchool();
  EXPECT_TRUE(Playing("Click"));
  EXPECT_EQ(GameSession::Instance().state(), GameState::Cutscene);
  EXPECT_FALSE(Shown("Main"));  // at once
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "StartRebuildCutscene"), 1);
  EXPECT_TRUE(Shown("CutsceneBuildup"));
  // The school shows burnt until the rebuild is done.
  EXPECT_TRUE(Shown("Main/SchoolBurnt"));

  Seconds(0.5);
  Listener("CutsceneBuildup").Trigger("done");
  // The elements come in from their repair look.
  auto* element = Object("Main/Element")->GetComponent<Transition>();
  EXPECT_TRUE(element->isLerping());
  EXPECT_FLOAT_EQ(Object("Main/Element")->GetComponent<CanvasGroup>()->alpha, 0.25f);
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_TRUE(Playing("RepairDone"));
  EXPECT_TRUE(Shown("Main"));
  EXPECT_TRUE(Shown("Main/School"));
  EXPECT_TRUE(Shown("Main/PlayButton"));
  EXPECT_FALSE(Shown("Main/SchoolBurnt"));
  EXPECT_FALSE(Shown("Main/RepairButton"));
  Seconds(0.5);
  EXPECT_FALSE(element->isLerping());
  EXPECT_FLOAT_EQ(Object("Main/Element")->GetComponent<CanvasGroup>()->alpha, 1.0f);

  // Play after a rebuild: still no second cutscene.
  menus->PlayGame();
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  Seconds(0.5);
  EXPECT_TRUE(Shown("Hud"));
  EXPECT_FALSE(Shown("CutsceneIntro"));
}

TEST_F(MenusTest, RepairingAnIntactSchoolDoesNothing) {
  Build();
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  Seconds(0.5);
  StopSounds();
  LogCapture log;
  menus->RepairSchool();
  EXPECT_FALSE(Playing("Click"));
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_TRUE(Shown("Main"));
  EXPECT_FALSE(Shown("CutsceneBuildup"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenusTest, OpeningTheSettingsWhileTheyAreOpenDoesNothing) {
  Build();
  ASSERT_TRUE(RunUntil(GameState::MainMenu));
  Seconds(0.5);
  menus->OnClickedPauseSettings();
  EXPECT_TRUE(Shown("PauseSettings"));
  EXPECT_TRUE(Shown("Main"));  // the panel lies over the menu
  Seconds(0.5);
  StopSounds();
  menus->OnClickedPauseSettings();
  EXPECT_FALSE(Playing("Click"));

  Panel().OnClickedClose();
  EXPECT_TRUE(Playing("Click"));  // the panel's own
  EXPECT_FALSE(Panel().HasCloseListeners());
  Seconds(0.5);
  EXPECT_FALSE(Shown("PauseSettings"));
  EXPECT_TRUE(Shown("Main"));
}

TEST_F(MenusTest, EveryCloseOfThePanelFromTheHudCallsItsCallbackOnce) {
  Build();
  ToFirstRound();
  int calls = 0;
  for (int opening = 1; opening <= 3; ++opening) {
    menus->ShowPauseSettings([&calls] { ++calls; });
    Seconds(0.5);
    EXPECT_TRUE(Shown("PauseSettings"));
    EXPECT_TRUE(Shown("Hud"));
    Panel().OnClickedClose();
    EXPECT_EQ(calls, opening);
    Panel().OnClickedClose();  // nobody listens any more
    EXPECT_EQ(calls, opening);
    Seconds(0.5);
    EXPECT_FALSE(Shown("PauseSettings"));
  }
}

TEST_F(MenusTest, TwoOpeningsBeforeACloseBothHearTheClose) {
  Build();
  ToFirstRound();
  int first = 0, second = 0;
  menus->ShowPauseSettings([&first] { ++first; });
  menus->ShowPauseSettings([&second] { ++second; });
  Panel().OnClickedClose();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Panel().HasCloseListeners());
}

TEST_F(MenusTest, ASkipWaitsUntilNoScreenIsComingOrGoing) {
  int signals = 0;
  Subscription counting;
  ASSERT_NO_FATAL_FAILURE(StartSkippableCutscene(signals, counting));
  // The main menu comes back over it: while it enters, a tap is not taken.
  menus->viewGroup->GetViewByName("Main")->SetVisibility(true);
  input.SetKey(KeyCode::Space, true);
  Frames(1);
  input.SetKey(KeyCode::Space, false);
  EXPECT_EQ(signals, 0);
  Seconds(0.5);
  input.SetKey(KeyCode::Space, true);
  Frames(1);
  EXPECT_EQ(signals, 1);
}

TEST_F(MenusTest, ACutsceneIsSkippedByATapOnce) {
  int signals = 0;
  Subscription counting;
  ASSERT_NO_FATAL_FAILURE(StartSkippableCutscene(signals, counting));
  input.SetMouseButton0(true);
  Frames(1);
  input.SetMouseButton0(false);
  Frames(1);
  input.SetKey(KeyCode::Space, true);
  Frames(1);
  EXPECT_EQ(signals, 1);
  EXPECT_TRUE(menus->isLoading());
}

}  // namespace
}  // namespace ember
