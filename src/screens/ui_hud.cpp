#include "screens/ui_hud.h"

#include <cstdint>

#include "core/component_extensions.h"
#include "core/delayed_action.h"
#include "core/sounds.h"
#include "flow/level.h"
#include "platform/animation/animator.h"
#include "platform/controls/image.h"
#include "platform/data/component_registry.h"
#include "platform/format/string_format.h"
#include "platform/objects/methods.h"
#include "platform/render/text.h"
#include "platform/time/time.h"
#include "screens/menu_views.h"
#include "screens/menus.h"
#include "ui/transition.h"
#include "ui/view_group.h"

namespace ember {
namespace {

constexpr float kRoomNameSeconds = 0.5f;
constexpr float kBoostSeconds = 0.3f;
// The music fades out as the pause opens and back in as play resumes.
constexpr float kMusicFadeSeconds = 0.5f;
// Play resumes this long (real time) after the pause settings close.
constexpr float kResumeDelay = 0.5f;

}  // namespace

UIHud* UIHud::Find() {
  View* view = MenuView("Hud");
  return view ? view->gameObject()->GetComponent<UIHud>() : nullptr;
}

void UIHud::Awake() {
  if (Transition* t = RoomNameTransition.Get()) t->TransitionInstant("HideRoomName");
  if (Text* fps = FPS.Get()) SetActiveIfNeeded(*fps, false);
}

void UIHud::SetDistance(float distance) {
  // Truncated toward zero: 12.9 m shows 12 m, -0.5 m shows 0 m.
  auto metres = static_cast<std::int32_t>(distance);
  if (metres == lastDistance_) return;
  lastDistance_ = metres;
  if (Text* text = Distance.Get()) text->text = Format("{0} m", metres);
}

void UIHud::SetRoomName(const std::string& roomName, bool isNumbered) {
  if (roomName.empty()) return;
  std::string shown = roomName;
  if (isNumbered) {
    int count = ++roomHistory_[roomName];  // a new name starts at 0, so it shows 1
    shown += " " + std::to_string(count);
  }
  if (Text* text = RoomName.Get()) text->text = shown;
  if (Transition* t = RoomNameTransition.Get())
    t->TransitionToState("ShowRoomName", kRoomNameSeconds);
}

void UIHud::ShowCanBoost() {
  if (isShowingBoost_) return;
  isShowingBoost_ = true;
  if (Image* gauge = BoostAmountImage.Get()) gauge->SetFillAmount(1);
  if (Transition* t = BoostTransition.Get()) {
    t->TransitionInstant(TransitionState::Enter);
    t->TransitionToState("ShowBoost", kBoostSeconds);
  }
  if (Animator* animator = BoostAnimator.Get()) animator->SetTrigger("BoostReady");
  Sounds::Play("BoostReady");
  SetBoostObjects(true);
}

void UIHud::HideCanBoost() {
  if (!isShowingBoost_) return;
  if (Animator* animator = BoostAnimator.Get()) animator->SetTrigger("BoostNotReady");
  isShowingBoost_ = false;
  if (Transition* t = BoostTransition.Get()) t->TransitionToState("Leave", kBoostSeconds);
  SetBoostObjects(false);
}

void UIHud::SetBoostObjects(bool ready) {
  if (GameObject* go = ShowWhenBoostIsReady.Get()) SetActiveIfNeeded(*go, ready);
  if (GameObject* go = ShowWhenBoostIsNotReady.Get()) SetActiveIfNeeded(*go, !ready);
}

void UIHud::SetBoostAmountPercent(float percent) {
  if (Image* gauge = BoostAmountImage.Get()) gauge->SetFillAmount(percent);
}

void UIHud::OnFinish() {
  HideCanBoost();
  if (Transition* t = RoomNameTransition.Get())
    t->TransitionToState("HideRoomName", kRoomNameSeconds);
  roomHistory_.clear();
}

void UIHud::OnPauseButtonPressed() {
  Sounds::Play("Click");
  if (Time::timeScale() == 0) return;  // already paused
  isResuming_ = false;
  // Game time stops; transitions, fades and the real-time scheduler go on.
  Time::SetTimeScale(0);
  if (Menus* menus = Menus::Instance.Get()) {
    Ref<UIHud> self(this);
    menus->ShowPauseSettings(
        [self] {
          if (self) self->OnClosePauseMenu();
        },
        [self] {
          if (self) self->OnEndRoundFromPause();
        });
  }
  Sounds::PlayGroup({}, "Music", kMusicFadeSeconds);
}

void UIHud::OnClosePauseMenu() {
  if (isResuming_) return;
  Sounds::Play("Click");
  if (Time::timeScale() != 0) return;
  isResuming_ = true;
  Ref<UIHud> self(this);
  // The game resumes even if the HUD has gone in the meantime.
  DelayedAction::realtimeSinceStartup()->Delay(kResumeDelay, [self] {
    if (self) self->isResuming_ = false;
    Time::SetTimeScale(1);
    Sounds::PlayGroup({"Music (1)"}, "Music", kMusicFadeSeconds);
  });
}

void UIHud::OnEndRoundFromPause() {
  isResuming_ = false;
  // The fire burns on behind the result screen, on game time.
  Time::SetTimeScale(1);
  if (Level* level = Level::Instance.Get()) level->Finish(false);
}

}  // namespace ember
