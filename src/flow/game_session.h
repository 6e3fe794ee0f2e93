#pragma once
// GameSession: the one object that lives for the whole run, across every scene load. It holds
// the game state and carries out what each change of state means for the music, and tells the
// flame and the fire grid what it means for them; it answers the input questions the round asks
// each physics step; and it reads and writes the stored settings. A plain object, not attached
// to any scene object.
#include <optional>
#include <string>
#include <string_view>

#include "flow/game_state.h"
#include "platform/engine/event.h"

namespace ember {

class GameSession {
 public:
  // The single instance; the first call creates it. Nothing ever replaces or destroys it.
  static GameSession& Instance();

  GameState state() const { return state_; }
  // Changes the state: logs "Old > New", leaves the old state, enters the new one and tells the
  // listeners. Setting the present state again does nothing at all.
  void SetState(GameState newState);

  // Input, sampled once per physics step by the flame before it asks (and once per frame by
  // whoever asks between rounds); the questions below read that sample. A touch counts as mouse
  // button 0 being held. The UI's input is not the game's: a press that began on a UI control,
  // and Space while a control has the keyboard focus (it presses that control), count for none
  // of these (see EventSystem). When playing without holding, each new press (a tap) in a sample
  // switches lifting on or off; a press held over several samples is one tap.
  void SampleInput();
  // Space or mouse button 0 held (or a finger on the screen) at the last sample. When playing
  // without holding, whether lifting is on instead; it goes off again whenever a state other
  // than Playing begins.
  bool IsPressed() const;
  // Two or more fingers; or Right Arrow held together with a press (at the last sample).
  bool IsBoostPressed() const;
  // Space or mouse button 0 went up in this frame (the key or button itself, in either way of
  // playing; read from the input at once).
  bool WasReleased() const;

  // Stored settings. Every setter writes its key and flushes the store at once; a key never
  // written reads as its default.
  float GetHighscore() const;
  void SetHighscore(float value);
  bool GetMusicMuted() const;
  void SetMusicMuted(bool value);
  float GetMusicVolume() const;
  void SetMusicVolume(float value);
  float GetSfxVolume() const;
  void SetSfxVolume(float value);
  bool GetSfxMuted() const;
  void SetSfxMuted(bool value);
  bool GetSaveBattery() const;
  void SetSaveBattery(bool value);
  std::string GetQuality() const;
  // An empty string stores "Ultra".
  void SetQuality(std::string_view value);
  // Play without holding: a tap switches lifting on and off ("playWithoutHolding", default
  // off). Changing it switches lifting off.
  bool GetPlayWithoutHolding() const;
  void SetPlayWithoutHolding(bool value);
  // Whether blasts and hits may shake the camera ("cameraShake", default on).
  bool CameraShakeEnabled() const;
  void SetCameraShake(bool value);
  // The window fills the screen (F11), kept for the next start ("fullscreen", default off).
  bool GetFullscreen() const;
  void SetFullscreen(bool value);
  // The how-to-play hint's two parts, each followed once ("hintRiseDone", "hintBoostDone",
  // default not yet): a followed part is never shown again.
  bool GetHintRiseDone() const;
  void SetHintRiseDone(bool value);
  bool GetHintBoostDone() const;
  void SetHintBoostDone(bool value);

  // The id of the pending action that stops the fire grid after a result, if one is pending.
  std::optional<int> pendingFireStop() const { return delayedEndOfFiresystem_; }

  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

 private:
  GameSession() = default;

  void LeaveState(GameState oldState);
  void EnterState(GameState newState);

  GameState state_ = GameState::Uninitialized;
  // Playing without holding: whether a tap has switched lifting on.
  bool tapLifting_ = false;
  // The last sample: the press held, two fingers (not on the UI), Right Arrow held.
  bool held_ = false;
  bool twoFingers_ = false;
  bool rightArrow_ = false;

 public:
  // Told of every change, with the new state.
  Event<GameState> OnGameStateChanged;
  // Told during a change of state, where it switches the flame on (true: waiting or playing
  // begins) or off (false: play has ended); the flame listens.
  Event<bool> OnFlameActive;
  // Told where the fire grid is to spread (true: play begins) or freeze (false: 5 s of game
  // time after a result); the fire grid listens.
  Event<bool> OnFireRunning;

 private:
  // On the game-time scheduler; replaced by every new result, cancelled by leaving Result.
  std::optional<int> delayedEndOfFiresystem_;
};

}  // namespace ember
