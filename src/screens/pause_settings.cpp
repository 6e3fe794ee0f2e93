#include "screens/pause_settings.h"

#include <algorithm>

#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/data/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/objects/methods.h"
#include "platform/render/application.h"
#include "platform/render/quality_settings.h"
#include "world/game_camera.h"

namespace ember {
namespace {

constexpr int kBatterySavingFrameRate = 30;
constexpr int kFrameRate = 60;

}  // namespace

float PauseSettings::volumeToDb(float volume) {
  return -80.0f + 80.0f * std::clamp(volume, 0.0f, 1.0f);
}

void PauseSettings::ApplyStateToGame() {
  const GameSession& session = GameSession::Instance();
  const float music = session.GetMusicMuted() ? 0.0f : session.GetMusicVolume();
  const float sfx = session.GetSfxMuted() ? 0.0f : session.GetSfxVolume();
  // Looked up here, not when waking: the menu applies the settings while the panel is hidden
  // and has not woken yet.
  AudioMixer& target = mixer ? *mixer : Engine::Current().GetOrAddSystem<AudioSystem>()->mixer();
  target.SetFloat("MusicVolume", volumeToDb(music));
  target.SetFloat("SfxVolume", volumeToDb(sfx));
  // Saving battery draws 30 frames a second and no more; otherwise the display's refresh paces
  // the frames, with 60 as the cap where the driver does not wait for it.
  const bool saveBattery = session.GetSaveBattery();
  Application::SetTargetFrameRate(saveBattery ? kBatterySavingFrameRate : kFrameRate);
  QualitySettings::SetVSyncCount(saveBattery ? 0 : 1);
  const int level = QualitySettings::IndexOf(session.GetQuality());
  // A stored name that is no level leaves the level as it is.
  if (level >= 0 && level != QualitySettings::GetQualityLevel()) {
    QualitySettings::SetQualityLevel(level, true);
    GameCamera::OnQualityChanged();
  }
}

void PauseSettings::OnEnable() {
  const GameSession& session = GameSession::Instance();
  // The controls first, with no handler attached, so that setting them changes nothing.
  for (Subscription& s : handlers_) s.Reset();
  if (Slider* s = volumeMusic.Get()) s->SetValueWithoutNotify(session.GetMusicVolume());
  if (Slider* s = volumeSfx.Get()) s->SetValueWithoutNotify(session.GetSfxVolume());
  if (Toggle* t = playMusic.Get()) t->SetIsOnWithoutNotify(!session.GetMusicMuted());
  if (Toggle* t = playSfx.Get()) t->SetIsOnWithoutNotify(!session.GetSfxMuted());
  if (Toggle* t = saveBattery.Get()) t->SetIsOnWithoutNotify(session.GetSaveBattery());
  if (Toggle* t = playWithoutHolding.Get())
    t->SetIsOnWithoutNotify(session.GetPlayWithoutHolding());
  if (Toggle* t = cameraShake.Get()) t->SetIsOnWithoutNotify(session.CameraShakeEnabled());
  const std::string quality = session.GetQuality();
  const std::pair<const char*, Ref<Toggle>*> qualities[] = {
      {"Ultra", &qualityUltra}, {"Medium", &qualityMedium}, {"Low", &qualityLow}};
  for (const auto& [name, toggle] : qualities)
    if (Toggle* t = toggle->Get(); t && quality == name) t->SetIsOn(true);

  int i = 0;
  if (Slider* s = volumeMusic.Get())
    handlers_[i++] = s->onValueChanged.Subscribe([this](float v) { ChangeMusicVolume(v); });
  if (Slider* s = volumeSfx.Get())
    handlers_[i++] = s->onValueChanged.Subscribe([this](float v) { ChangeSfxVolume(v); });
  if (Toggle* t = playMusic.Get())
    handlers_[i++] = t->onValueChanged.Subscribe([this](bool on) { ChangeMusicMute(on); });
  if (Toggle* t = playSfx.Get())
    handlers_[i++] = t->onValueChanged.Subscribe([this](bool on) { ChangeSfxMute(on); });
  if (Toggle* t = saveBattery.Get())
    handlers_[i++] = t->onValueChanged.Subscribe([this](bool on) { ChangeSaveBattery(on); });
  if (Toggle* t = playWithoutHolding.Get())
    handlers_[i++] = t->onValueChanged.Subscribe([this](bool on) { ChangePlayWithoutHolding(on); });
  if (Toggle* t = cameraShake.Get())
    handlers_[i++] = t->onValueChanged.Subscribe([this](bool on) { ChangeCameraShake(on); });
  for (const auto& [name, toggle] : qualities)
    if (Toggle* t = toggle->Get())
      handlers_[i++] = t->onValueChanged.Subscribe(
          [this, name = name](bool wasTurnedOn) { ChangeQuality(name, wasTurnedOn); });
}

void PauseSettings::OnDisable() {
  for (Subscription& s : handlers_) s.Reset();
}

void PauseSettings::ChangeMusicVolume(float v) {
  GameSession::Instance().SetMusicVolume(v);
  ApplyStateToGame();
}

void PauseSettings::ChangeSfxVolume(float v) {
  GameSession::Instance().SetSfxVolume(v);
  ApplyStateToGame();
}

void PauseSettings::ChangeMusicMute(bool on) {
  GameSession::Instance().SetMusicMuted(!on);
  ApplyStateToGame();
}

void PauseSettings::ChangeSfxMute(bool on) {
  GameSession::Instance().SetSfxMuted(!on);
  ApplyStateToGame();
}

void PauseSettings::ChangeSaveBattery(bool on) {
  GameSession& session = GameSession::Instance();
  session.SetSaveBattery(on);
  // Saving battery lowers "Ultra" to "Medium"; turning it off raises nothing.
  if (on && session.GetQuality() == "Ultra")
    if (Toggle* t = qualityMedium.Get()) t->SetIsOn(true);
  ApplyStateToGame();
}

void PauseSettings::ChangeQuality(const char* name, bool wasTurnedOn) {
  if (!wasTurnedOn) return;
  GameSession::Instance().SetQuality(name);
  ApplyStateToGame();
}

// Both take effect at the next question they answer (the next physics step, the next shake):
// GameSession reads them from the stored settings.
void PauseSettings::ChangePlayWithoutHolding(bool on) {
  GameSession::Instance().SetPlayWithoutHolding(on);
  ApplyStateToGame();
}

void PauseSettings::ChangeCameraShake(bool on) {
  GameSession::Instance().SetCameraShake(on);
  ApplyStateToGame();
}

void PauseSettings::OnClickedClose() {
  Sounds::Play("Click");
  ClickedCloseEvent.Invoke();
}

void PauseSettings::OnClickedEndRound() {
  Sounds::Play("Click");
  ClickedEndRoundEvent.Invoke();
}

void PauseSettings::ShowEndRound(bool shown) {
  GameObject* end = endRoundButton.Get();
  if (!end) return;
  end->SetActive(shown);
  RectTransform* close = closeButton.Get();
  RectTransform* endRect = end->GetComponent<RectTransform>();
  if (!close || !endRect) return;
  Vector2 at = close->anchoredPosition;
  at.x = shown ? -endRect->anchoredPosition.x : 0;
  close->anchoredPosition = at;
}

}  // namespace ember
