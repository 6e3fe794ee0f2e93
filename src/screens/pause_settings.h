#pragma once
// PauseSettings: the pause panel's controls bound to the stored settings. Every change on the
// open panel is stored and applied at once (volumes to the mixer in decibels, battery saving as
// a frame-rate cap, the quality name as the render quality level, and the two ways of playing:
// without holding, and with or without camera shake); there is no confirm or cancel. The close
// button raises ClickedCloseEvent for whoever opened the panel; opened during a round, the
// panel also offers "Avsluta rundan" beside it, which raises ClickedEndRoundEvent.
#include <functional>
#include <string>
#include <utility>

#include "platform/controls/rect_transform.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"

namespace ember {

class AudioMixer;

class PauseSettings final : public Behaviour {
  EMBER_COMPONENT(PauseSettings)

  Ref<Slider> volumeMusic;  // 0 … 1
  Ref<Slider> volumeSfx;
  Ref<Toggle> playMusic;  // on = music plays
  Ref<Toggle> playSfx;
  Ref<Toggle> saveBattery;
  Ref<Toggle> qualityUltra;
  Ref<Toggle> qualityMedium;
  Ref<Toggle> qualityLow;
  Ref<Toggle> playWithoutHolding;  // on = a tap switches lifting on and off
  Ref<Toggle> cameraShake;         // on = the camera may shake
  // "Avsluta rundan", shown only when the opener offers it; "Stäng" steps aside for it, to the
  // mirror of its place.
  Ref<GameObject> endRoundButton;
  Ref<RectTransform> closeButton;
  // The mixer whose "MusicVolume" and "SfxVolume" take the volumes; the game's mixer when unset.
  AudioMixer* mixer = nullptr;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("volumeMusic", volumeMusic);
    v("volumeSfx", volumeSfx);
    v("playMusic", playMusic);
    v("playSfx", playSfx);
    v("saveBattery", saveBattery);
    v("qualityUltra", qualityUltra);
    v("qualityMedium", qualityMedium);
    v("qualityLow", qualityLow);
    v("playWithoutHolding", playWithoutHolding);
    v("cameraShake", cameraShake);
    v("endRoundButton", endRoundButton);
    v("closeButton", closeButton);
  }

  // Applies the stored settings to the game; the menu calls it when it starts.
  void Startup() { ApplyStateToGame(); }
  // The close button's click (bound in the panel's data).
  void OnClickedClose();
  // Raised by the close button, for whoever opened the panel.
  Event<> ClickedCloseEvent;
  [[nodiscard]] Subscription SubscribeClickedClose(std::function<void()> listener) {
    return ClickedCloseEvent.Subscribe(std::move(listener));
  }
  bool HasCloseListeners() const { return ClickedCloseEvent.HasListeners(); }
  // The end-round button's click (bound in the panel's data).
  void OnClickedEndRound();
  Event<> ClickedEndRoundEvent;
  [[nodiscard]] Subscription SubscribeClickedEndRound(std::function<void()> listener) {
    return ClickedEndRoundEvent.Subscribe(std::move(listener));
  }
  // Shows or hides "Avsluta rundan" for the next opening.
  void ShowEndRound(bool shown);

  void OnEnable() override;
  void OnDisable() override;

  // -80 dB at 0 up to 0 dB at 1, linear in decibels; clamped to [0, 1] first.
  static float volumeToDb(float volume);

 private:
  void ApplyStateToGame();
  void ChangeMusicVolume(float v);
  void ChangeSfxVolume(float v);
  void ChangeMusicMute(bool on);
  void ChangeSfxMute(bool on);
  void ChangeSaveBattery(bool on);
  void ChangeQuality(const char* name, bool wasTurnedOn);
  void ChangePlayWithoutHolding(bool on);
  void ChangeCameraShake(bool on);

  Subscription handlers_[10];
};

}  // namespace ember
