/*
 * Moves the game from state to state and, with each change, picks the music and signals the flame
 * and the fire. SetState is the one path: it leaves the old state, stores the new one, enters it
 * and then notifies. Separately, SampleInput turns keys and touches into flags that IsPressed and
 * IsBoostPressed read, so a sample must come first. Settings go straight to PlayerPrefs with no
 * copy kept here; one of them, playWithoutHolding, decides how a press is read.
 */
#include "flow/game_session.h"

#include <string>
#include <vector>

#include "core/delayed_action.h"
#include "core/sounds.h"
#include "platform/controls/event_system.h"
#include "platform/engine/debug.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"

namespace ember {
namespace {

constexpr float kMusicCrossfade = 1;
// After a result the fire burns on for this long (game time) and then freezes.
constexpr float kFireBurnsOnAfterResult = 5;

// A press that began on a UI control, or Space while a control has the keyboard focus, is the
// UI's and never the flame's.
bool PointerOnUi() {
  const EventSystem* ui = EventSystem::current();
  return ui && ui->IsPointerOverControl();
}
bool SpaceOnUi() {
  const EventSystem* ui = EventSystem::current();
  return ui && ui->IsKeyboardCaptured();
}
bool SpaceHeld() {
  return Input::GetKey(KeyCode::Space) && !SpaceOnUi();
}
bool PointerHeld() {
  return (Input::GetMouseButton(0) || Input::touchCount() > 0) && !PointerOnUi();
}

void PlayMusic(std::vector<std::string> names) {
  Sounds::PlayGroup(names, "Music", kMusicCrossfade);
}

// Flags are kept as ints: the default goes in as 1 or 0, and a stored number other than 0 reads as
// true.
bool GetStoredBool(std::string_view key, bool defaultValue = false) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void SetStoredBool(std::string_view key, bool value) {
  PlayerPrefs::SetInt(key, value ? 1 : 0);
  PlayerPrefs::Save();
}

void SetStoredFloat(std::string_view key, float value) {
  PlayerPrefs::SetFloat(key, value);
  PlayerPrefs::Save();
}

}  // namespace

GameSession& GameSession::Instance() {
  static GameSession instance;
  return instance;
}

void GameSession::SetState(GameState newState) {
  if (newState == state_) return;
  GameState oldState = state_;
  Debug::Log(std::string(GameStateName(oldState)) + " > " + std::string(GameStateName(newState)));
  // During the leave step state() still returns the old state, during the enter step the new one,
  // which listeners of OnFlameActive can observe. Leaving first also makes the new state's music
  // the last request: Result to Playing asks for MusicMenu, then Music (1).
  LeaveState(oldState);
  state_ = newState;
  EnterState(newState);
  OnGameStateChanged.Invoke(state_);
}

void GameSession::LeaveState(GameState oldState) {
  switch (oldState) {
    case GameState::Result:
      PlayMusic({"MusicMenu"});
      // Without this, a round begun 2 s after a result would have its fire frozen 3 s in.
      DelayedAction::time()->Remove(delayedEndOfFiresystem_);
      break;
    case GameState::Playing:
      OnFlameActive.Invoke(false);
      break;
    default:
      break;
  }
}

void GameSession::EnterState(GameState newState) {
  // A tap-switched lift lasts for one round at most: the next round starts sinking.
  if (newState != GameState::Playing) tapLifting_ = false;
  switch (newState) {
    case GameState::MainMenu:
      PlayMusic({"MusicMenu"});
      break;
    case GameState::WaitingToPlay:
      OnFlameActive.Invoke(true);
      break;
    case GameState::CutsceneIntro:
      PlayMusic({});
      break;
    case GameState::Playing:
      // WaitingToPlay has sent this already, so a round started from there sends true twice;
      // listeners must bear the repeat.
      OnFlameActive.Invoke(true);
      PlayMusic({"Music (1)"});
      // Fire spreads only while the round is played and for a while after it ended.
      OnFireRunning.Invoke(true);
      break;
    case GameState::Result:
      PlayMusic({"MusicMenu", "BurnBackground"});
      DelayedAction::time()->DelayUnique(delayedEndOfFiresystem_, kFireBurnsOnAfterResult,
                                         [this] { OnFireRunning.Invoke(false); });
      break;
    // Nothing is set up for these, so the music stays as requested before: Result to Cutscene
    // keeps the MusicMenu from LeaveState.
    case GameState::Cutscene:
    case GameState::ResultBurning:
    case GameState::Uninitialized:
      break;
  }
}

void GameSession::SampleInput() {
  const bool held = SpaceHeld() || PointerHeld();
  // Only a change from not held to held flips the lift, so held_ must be updated after this test.
  // Samples up, down, down, up, down flip it at the second (on) and the fifth (off).
  if (held && !held_ && GetPlayWithoutHolding()) tapLifting_ = !tapLifting_;
  held_ = held;
  twoFingers_ = Input::touchCount() > 1 && !PointerOnUi();
  rightArrow_ = Input::GetKey(KeyCode::RightArrow);
}

bool GameSession::IsPressed() const {
  return GetPlayWithoutHolding() ? tapLifting_ : held_;
}

bool GameSession::IsBoostPressed() const {
  // When playing without holding, Right Arrow boosts for as long as the lift is on, with nothing
  // else held.
  return twoFingers_ || (rightArrow_ && IsPressed());
}

bool GameSession::WasReleased() const {
  return (Input::GetKeyUp(KeyCode::Space) && !SpaceOnUi()) ||
         (Input::GetMouseButtonUp(0) && !PointerOnUi());
}

float GameSession::GetHighscore() const {
  return PlayerPrefs::GetFloat("highscore", 0);
}
void GameSession::SetHighscore(float value) {
  // Stores the value even when it is lower than the present one; comparing is up to the caller.
  SetStoredFloat("highscore", value);
}

bool GameSession::GetMusicMuted() const {
  return GetStoredBool("musicMuted");
}
void GameSession::SetMusicMuted(bool value) {
  SetStoredBool("musicMuted", value);
}

float GameSession::GetMusicVolume() const {
  return PlayerPrefs::GetFloat("musicVolume", 0.8f);
}
void GameSession::SetMusicVolume(float value) {
  SetStoredFloat("musicVolume", value);
}

float GameSession::GetSfxVolume() const {
  // The capital S is part of the key, unlike in musicVolume; respelling it would lose the stored
  // setting.
  return PlayerPrefs::GetFloat("SfxVolume", 0.8f);
}
void GameSession::SetSfxVolume(float value) {
  SetStoredFloat("SfxVolume", value);
}

bool GameSession::GetSfxMuted() const {
  return GetStoredBool("SfxMuted");
}
void GameSession::SetSfxMuted(bool value) {
  SetStoredBool("SfxMuted", value);
}

bool GameSession::GetSaveBattery() const {
  return GetStoredBool("saveBattery");
}
void GameSession::SetSaveBattery(bool value) {
  SetStoredBool("saveBattery", value);
}

std::string GameSession::GetQuality() const {
  return PlayerPrefs::GetString("quality", "Ultra");
}
void GameSession::SetQuality(std::string_view value) {
  PlayerPrefs::SetString("quality", value.empty() ? std::string_view("Ultra") : value);
  PlayerPrefs::Save();
}

bool GameSession::GetPlayWithoutHolding() const {
  return GetStoredBool("playWithoutHolding");
}
void GameSession::SetPlayWithoutHolding(bool value) {
  SetStoredBool("playWithoutHolding", value);
  // held_ is kept, so a press still down since the last sample is not taken for a new tap.
  tapLifting_ = false;
}

bool GameSession::CameraShakeEnabled() const {
  return GetStoredBool("cameraShake", true);
}
void GameSession::SetCameraShake(bool value) {
  SetStoredBool("cameraShake", value);
}

bool GameSession::GetFullscreen() const {
  return GetStoredBool("fullscreen");
}
void GameSession::SetFullscreen(bool value) {
  // Only stores the choice; the window itself is not changed here.
  SetStoredBool("fullscreen", value);
}

bool GameSession::GetHintRiseDone() const {
  return GetStoredBool("hintRiseDone");
}
void GameSession::SetHintRiseDone(bool value) {
  SetStoredBool("hintRiseDone", value);
}

bool GameSession::GetHintBoostDone() const {
  return GetStoredBool("hintBoostDone");
}
void GameSession::SetHintBoostDone(bool value) {
  SetStoredBool("hintBoostDone", value);
}

}  // namespace ember
