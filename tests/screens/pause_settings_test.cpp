// The pause panel bound to the stored settings: opening it shows them without storing anything,
// every change is stored and applied at once (mixer decibels, frame-rate cap, quality level),
// and closing plays its click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/controls/button.h"
#include "platform/data/asset_cache.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/application.h"
#include "platform/render/camera.h"
#include "platform/render/quality_settings.h"
#include "platform/scenes/scene_loader.h"
#include "screens/pause_settings.h"

namespace ember {
namespace {

// The order of the two objects matters: Build takes the camera as root 0 and the panel as root 1.
// The panel starts inactive, so a test decides when it opens. "PlayWithoutHolding" and
// "CameraShake" start off, so a "CameraShake" toggle seen on after opening got that value from the
// settings and not from this text.
constexpr const char* kPanelScene = R"({"objects": [
 {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
 {"name": "PauseSettings", "active": false, "components": [
   {"type": "PauseSettings", "volumeMusic": {"ref": "Music"}, "volumeSfx": {"ref": "Sfx"},
    "playMusic": {"ref": "PlayMusic"}, "playSfx": {"ref": "PlaySfx"},
    "saveBattery": {"ref": "SaveBattery"}, "qualityUltra": {"ref": "Ultra"},
    "qualityMedium": {"ref": "Medium"}, "qualityLow": {"ref": "Low"},
    "playWithoutHolding": {"ref": "PlayWithoutHolding"}, "cameraShake": {"ref": "CameraShake"}}],
  "children": [
   {"name": "Music", "components": [{"type": "Slider"}]},
   {"name": "Sfx", "components": [{"type": "Slider"}]},
   {"name": "PlayMusic", "components": [{"type": "Toggle"}]},
   {"name": "PlaySfx", "components": [{"type": "Toggle"}]},
   {"name": "SaveBattery", "components": [{"type": "Toggle"}]},
   {"name": "PlayWithoutHolding", "components": [{"type": "Toggle", "isOn": false}]},
   {"name": "CameraShake", "components": [{"type": "Toggle", "isOn": false}]},
   {"name": "Group", "components": [{"type": "ToggleGroup"}]},
   {"name": "Ultra", "components": [{"type": "Toggle", "group": {"ref": "../Group"}}]},
   {"name": "Medium", "components": [{"type": "Toggle", "group": {"ref": "../Group"}}]},
   {"name": "Low", "components": [{"type": "Toggle", "group": {"ref": "../Group"}}]},
   {"name": "Close", "components": [{"type": "Button", "onClickCalls": [
     {"target": {"ref": ".."}, "component": "PauseSettings", "method": "OnClickedClose"}]}]}]}
]})";

// Each test stores its settings through the session, then calls Build, then either Startup or
// Open, because those two read what is stored at that moment. The session is a singleton that
// outlives the fixture, so what a test leaves in it beyond the stored settings has to be put back
// by that test.
class PauseSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Sounds::Clear();
    // With nothing stored, the getters return their defaults. Several tests count on that, for
    // example on a music volume of 0.8 and the quality "Ultra".
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    AudioSystem& audio = *engine.GetOrAddSystem<AudioSystem>();
    auto* click = GameObject::Create("Click")->AddComponent<AudioSource>();
    click->playOnAwake = false;
    // 8000 silent samples, one channel at 8000 Hz, last one second, so the click is still playing
    // when a test looks a frame after the press. With playOnAwake off, a playing source can only
    // mean that something started it.
    click->clip = audio.AddClip("tick", std::vector<float>(8000, 0.0f), 1, 8000);
    Sounds::AddSources({click});
  }
  // Runs while the engine member is still alive, so the registry lets go of the click source
  // before the engine that holds it is destroyed.
  void TearDown() override {
    Sounds::Clear();
    PlayerPrefs::Close();
    Debug::SetEchoToStderr(true);
  }

  // Builds the panel, closed; the stored settings are whatever the test put there.
  void Build() {
    ParsedDataFile parsed = ParseDataText(kPanelScene, "scenes/Panel.json");
    ASSERT_TRUE(parsed.errors.empty());
    DataErrors errors;
    std::vector<GameObject*> roots = BuildSceneObjects(
        parsed.doc, parsed.name, engine.CreateScene("Panel"), AssetCache::Current(), errors);
    ASSERT_TRUE(errors.empty()) << errors.Lines().front();
    panelObject = roots[1];
    panel = panelObject->GetComponent<PauseSettings>();
    camera = roots[0]->GetComponent<Camera>();
  }
  // Activating the object is all that opening takes: the panel then copies the stored settings
  // into its controls and begins listening to them. Deactivating it ends the listening.
  void Open() { panelObject->SetActive(true); }
  // The name must be that of a direct child in kPanelScene which carries a T. The lookup works on
  // a closed panel too, which lets a test move controls nobody listens to.
  template <class T>
  T& Control(const std::string& name) const {
    return *panelObject->transform().Find(name)->gameObject()->GetComponent<T>();
  }
  float Db(const char* parameter) const {
    // Starts at 1, outside the -80 to 0 range that volumes map to, so a parameter that was not
    // written cannot pass for an expected level.
    float db = 1;
    engine.GetSystem<AudioSystem>()->mixer().GetFloat(parameter, db);
    return db;
  }

  Engine engine;
  GameSession& session = GameSession::Instance();
  // These three are null until Build and then point at objects of the scene it created last.
  GameObject* panelObject = nullptr;
  PauseSettings* panel = nullptr;
  Camera* camera = nullptr;
};

// The volume is clamped to 0..1 and mapped as 80 × volume - 80. So 0.7 gives 56 - 80 = -24, while
// -1 counts as 0 and gives -80, and 2 counts as 1 and gives 0.
TEST(PauseSettingsVolume, IsLinearInDecibelsAndClamped) {
  const struct {
    float volume, db;
  } cases[] = {{0, -80}, {0.5f, -40}, {1, 0}, {0.7f, -24}, {-1, -80}, {2, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(PauseSettings::volumeToDb(c.volume), c.db, 1e-4f) << c.volume;
}

TEST_F(PauseSettingsTest, StartupAppliesTheStoredSettings) {
  session.SetMusicVolume(0.5f);
  session.SetSfxVolume(0.25f);
  session.SetSfxMuted(true);
  session.SetSaveBattery(true);
  session.SetQuality("Low");
  Build();
  // The panel is still inactive here: Startup applies the stored settings without the panel ever
  // being opened.
  panel->Startup();
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -40);
  // The stored 0.25 alone would give -60; the mute flag overrides it with the bottom of the range.
  EXPECT_FLOAT_EQ(Db("SfxVolume"), -80);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);  // the cap alone paces the frames
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Low"));
  EXPECT_FALSE(camera->allowHDR);  // told: "Low" draws without high dynamic range
}

TEST_F(PauseSettingsTest, OpeningShowsTheStoredSettingsWithoutStoringOrApplying) {
  session.SetMusicVolume(0.3f);
  session.SetMusicMuted(true);
  session.SetQuality("Low");
  Build();
  Open();
  EXPECT_FLOAT_EQ(Control<Slider>("Music").value, 0.3f);
  // The toggle means "play", the stored flag means "muted", so the panel shows the inverse.
  EXPECT_FALSE(Control<Toggle>("PlayMusic").isOn);
  EXPECT_TRUE(Control<Toggle>("PlaySfx").isOn);
  EXPECT_TRUE(Control<Toggle>("Low").isOn);
  EXPECT_FALSE(Control<Toggle>("Ultra").isOn);
  // Nothing applied: the mixer and the quality level are as the engine started them.
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0);
  // "Low" is stored and shown, yet the active level is still "Ultra". Filling in the controls must
  // not run the handlers that a player's change runs.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Ultra"));
  EXPECT_EQ(session.GetQuality(), "Low");
}

TEST_F(PauseSettingsTest, MutingTheMusicSilencesItAndUnmutingRestoresTheSliderLevel) {
  session.SetMusicVolume(0.7f);
  Build();
  Open();
  Control<Toggle>("PlayMusic").SetIsOn(false);
  EXPECT_TRUE(session.GetMusicMuted());
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -80);
  Control<Toggle>("PlayMusic").SetIsOn(true);
  EXPECT_FALSE(session.GetMusicMuted());
  // 80 × 0.7 - 80 = -24. Volume and mute are stored apart, so muting does not lose the slider's
  // level.
  EXPECT_NEAR(Db("MusicVolume"), -24, 1e-4f);
}

TEST_F(PauseSettingsTest, MovingASliderStoresAndAppliesAtOnce) {
  struct Case {
    const char* control;
    const char* parameter;
    // A pointer to the getter lets one loop check each control against its own stored value.
    float (GameSession::*stored)() const;
  };
  Build();
  Open();
  for (Case c : {Case{"Music", "MusicVolume", &GameSession::GetMusicVolume},
                 Case{"Sfx", "SfxVolume", &GameSession::GetSfxVolume}}) {
    Control<Slider>(c.control).SetValue(0.25f);
    EXPECT_FLOAT_EQ((session.*c.stored)(), 0.25f) << c.control;
    // 80 × 0.25 - 80 = -60. Both groups stay at this level until the mutes below, so the -80 there
    // can come only from the toggles.
    EXPECT_FLOAT_EQ(Db(c.parameter), -60) << c.control;
  }
  // Switching a sound off is stored as muted and silences its group at once.
  struct Mute {
    const char* control;
    const char* parameter;
    bool (GameSession::*muted)() const;
  };
  for (Mute m : {Mute{"PlaySfx", "SfxVolume", &GameSession::GetSfxMuted},
                 Mute{"PlayMusic", "MusicVolume", &GameSession::GetMusicMuted}}) {
    Control<Toggle>(m.control).SetIsOn(false);
    EXPECT_TRUE((session.*m.muted)()) << m.control;
    EXPECT_FLOAT_EQ(Db(m.parameter), -80) << m.control;
  }
}

TEST_F(PauseSettingsTest, BatterySavingLowersUltraToMediumAndNeverRaisesItBack) {
  session.SetQuality("Ultra");
  Build();
  Open();
  Control<Toggle>("SaveBattery").SetIsOn(true);
  EXPECT_TRUE(session.GetSaveBattery());
  EXPECT_EQ(session.GetQuality(), "Medium");
  // The panel's own toggles follow the lowered quality, so what is shown, stored and active agree.
  EXPECT_TRUE(Control<Toggle>("Medium").isOn);
  EXPECT_FALSE(Control<Toggle>("Ultra").isOn);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Medium"));
  EXPECT_EQ(Application::targetFrameRate(), 30);

  EXPECT_EQ(QualitySettings::vSyncCount(), 0);

  Control<Toggle>("SaveBattery").SetIsOn(false);
  // Switching saving off restores the frame rate and the display sync, but not the quality:
  // nothing remembers that it was "Ultra" before.
  EXPECT_EQ(session.GetQuality(), "Medium");
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);  // the display's refresh paces the frames

  // "Ultra" chosen while saving battery stays, and switching saving off leaves it too.
  Control<Toggle>("SaveBattery").SetIsOn(true);
  // The lowering happens once, when saving is switched on. It is not a lasting limit, so a later
  // choice of "Ultra" is kept.
  Control<Toggle>("Ultra").SetIsOn(true);
  EXPECT_EQ(session.GetQuality(), "Ultra");
  Control<Toggle>("SaveBattery").SetIsOn(false);
  EXPECT_FALSE(session.GetSaveBattery());
  EXPECT_EQ(session.GetQuality(), "Ultra");
  EXPECT_TRUE(Control<Toggle>("Ultra").isOn);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Ultra"));
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(PauseSettingsTest, OpeningShowsTheWaysOfPlayingWithoutStoringThem) {
  // The two cases are opposites, so each toggle is seen both on and off. Only values that differ
  // from the defaults are stored: the first case stores nothing, the second stores both.
  const struct { bool withoutHolding, shake; } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.withoutHolding) session.SetPlayWithoutHolding(true);
    if (!c.shake) session.SetCameraShake(false);
    Build();
    Open();
    EXPECT_EQ(Control<Toggle>("PlayWithoutHolding").isOn, c.withoutHolding);
    EXPECT_EQ(Control<Toggle>("CameraShake").isOn, c.shake);  // on when never stored
    // A key may exist only if the test stored it. In the first case a key found here would have
    // been written by the opening itself.
    EXPECT_EQ(PlayerPrefs::HasKey("playWithoutHolding"), c.withoutHolding);
    EXPECT_EQ(PlayerPrefs::HasKey("cameraShake"), !c.shake);
    // Closes this case's panel while panelObject still points at it; the next Build moves the
    // pointer on.
    panelObject->SetActive(false);
  }
}

TEST_F(PauseSettingsTest, TheWaysOfPlayingAreStoredAndTakeEffectAtOnce) {
  ScriptedInput input;
  engine.SetInputSource(&input);
  session.SetState(GameState::WaitingToPlay);
  Build();
  Open();
  Control<Toggle>("PlayWithoutHolding").SetIsOn(true);
  EXPECT_TRUE(session.GetPlayWithoutHolding());
  // A tap now switches lifting on: after letting go the flame still lifts.
  input.SetKey(KeyCode::Space, true);
  // The scripted key reaches the session through the engine's input, so a frame has to run between
  // changing the key and sampling it.
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);
  session.SampleInput();
  EXPECT_TRUE(session.IsPressed());
  Control<Toggle>("PlayWithoutHolding").SetIsOn(false);
  EXPECT_FALSE(session.GetPlayWithoutHolding());
  // No frame or sample comes in between: leaving the mode drops the lifting that the tap had
  // switched on.
  EXPECT_FALSE(session.IsPressed());

  Control<Toggle>("CameraShake").SetIsOn(false);
  EXPECT_FALSE(session.CameraShakeEnabled());
  // The fallback passed is 1, so a 0 can only be a stored value.
  EXPECT_EQ(PlayerPrefs::GetInt("cameraShake", 1), 0);
  Control<Toggle>("CameraShake").SetIsOn(true);
  EXPECT_TRUE(session.CameraShakeEnabled());
  // The state belongs to the shared session and TearDown does not reset it, so later tests would
  // start in WaitingToPlay.
  session.SetState(GameState::Uninitialized);
}

TEST_F(PauseSettingsTest, OnlyTheQualityTurnedOnIsStored) {
  Build();
  Open();
  Control<Toggle>("Low").SetIsOn(true);  // the group turns "Ultra" off: that stores nothing
  EXPECT_EQ(session.GetQuality(), "Low");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Low"));
  Control<Toggle>("Medium").SetIsOn(true);
  EXPECT_EQ(session.GetQuality(), "Medium");

  // Without a group to switch the others off, a toggle turned off by itself stores nothing
  // either: the quality stays the one last turned on.
  for (const char* name : {"Ultra", "Medium", "Low"}) Control<Toggle>(name).group = nullptr;
  Control<Toggle>("Low").SetIsOn(true);
  // "Medium" must still be on beside "Low", or turning it off below would change nothing and prove
  // nothing.
  ASSERT_TRUE(Control<Toggle>("Medium").isOn);
  Control<Toggle>("Low").SetIsOn(false);
  // "Medium" is now the only toggle on, yet the quality stays "Low": turning one off does not make
  // the panel look for another that is on.
  EXPECT_EQ(session.GetQuality(), "Low");
  Control<Toggle>("Medium").SetIsOn(false);
  EXPECT_EQ(session.GetQuality(), "Low");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Low"));
}

TEST_F(PauseSettingsTest, ApplyingTheCurrentLevelDoesNotTellTheCamera) {
  session.SetQuality("Ultra");  // the level a new engine starts at
  Build();
  // allowHDR serves as the probe. "Ultra" is already active, so the first Startup leaves the false
  // in place; "Medium" is a real change, and the camera then sets it back to true.
  camera->allowHDR = false;  // what a notification would set back
  panel->Startup();
  EXPECT_FALSE(camera->allowHDR);
  session.SetQuality("Medium");
  panel->Startup();
  EXPECT_TRUE(camera->allowHDR);
}

TEST_F(PauseSettingsTest, AClosedPanelDoesNotListenToItsControls) {
  Build();
  Open();
  // The panel is opened first, so this checks that closing ends the listening, not merely that a
  // panel never opened does not listen.
  panelObject->SetActive(false);
  Control<Slider>("Music").SetValue(0.1f);
  Control<Toggle>("Low").SetIsOn(true);
  EXPECT_FLOAT_EQ(session.GetMusicVolume(), 0.8f);  // the default
  EXPECT_EQ(session.GetQuality(), "Ultra");
}

TEST_F(PauseSettingsTest, TheCloseButtonPlaysAClickAndTellsTheListeners) {
  Build();
  Open();
  Control<Button>("Close").Press();
  // The registry starts a requested sound during a frame, so the source is not expected to play
  // before one has run.
  engine.RunFrames(1);
  EXPECT_TRUE(Sounds::Registered("Click")->isPlaying());  // with nobody listening
  int closes = 0;
  Subscription s = panel->SubscribeClickedClose([&closes] { ++closes; });
  // The button reaches OnClickedClose through the onClickCalls entry in the scene text. The count
  // is 1 because the earlier press came before the subscription.
  Control<Button>("Close").Press();
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace ember
