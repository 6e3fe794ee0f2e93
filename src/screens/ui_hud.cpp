#include "screens/ui_hud.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/component_extensions.h"
#include "core/delayed_action.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/game_state.h"
#include "flow/level.h"
#include "platform/animation/animator.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/image.h"
#include "platform/data/component_registry.h"
#include "platform/format/string_format.h"
#include "platform/input/input.h"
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
// "Nytt rekord!" pops in, stays for a moment (real time) and fades.
constexpr float kNewRecordInSeconds = 0.25f;
constexpr float kNewRecordShownSeconds = 2.0f;
constexpr float kNewRecordOutSeconds = 0.5f;
constexpr float kHintInSeconds = 0.4f;

}  // namespace

UIHud* UIHud::Find() {
  View* view = MenuView("Hud");
  return view ? view->gameObject()->GetComponent<UIHud>() : nullptr;
}

void UIHud::Awake() {
  if (Transition* t = RoomNameTransition.Get()) t->TransitionInstant("HideRoomName");
  if (Transition* t = NewRecordTransition.Get()) t->TransitionInstant("NewRecordLeave");
  if (GameObject* panel = Hint.Get()) SetActiveIfNeeded(*panel, false);
  if (Text* fps = FPS.Get()) SetActiveIfNeeded(*fps, false);
}

void UIHud::SetDistance(float distance) {
  if (!recordPassed_ && roundRecord_ > 0 && distance > roundRecord_ &&
      GameSession::Instance().state() == GameState::Playing)
    SayNewRecord();
  // Truncated toward zero: 12.9 m shows 12 m, -0.5 m shows 0 m.
  auto metres = static_cast<std::int32_t>(distance);
  if (metres == lastDistance_) return;
  lastDistance_ = metres;
  if (Text* text = Distance.Get()) text->text = Format("{0} m", metres);
}

void UIHud::SetMatchboxes(int count) {
  if (Text* text = Matchboxes.Get()) text->text = std::to_string(count);
}

void UIHud::OnRoundWaiting() {
  SetMatchboxes(0);
  roundRecord_ = GameSession::Instance().GetHighscore();
  recordPassed_ = false;
  if (sayingNewRecord_) {
    sayingNewRecord_ = false;
    ++newRecordSaid_;
    if (Transition* t = NewRecordTransition.Get()) t->TransitionInstant("NewRecordLeave");
  }
  // The stored settings may have changed since the last round (another run, a test).
  const HintInput input = TheHint().input();
  hint_.reset();
  TheHint().SetInput(input);
  RefreshHint();
}

void UIHud::SayNewRecord() {
  recordPassed_ = true;
  sayingNewRecord_ = true;
  const int said = ++newRecordSaid_;
  if (Transition* t = NewRecordTransition.Get()) {
    t->TransitionInstant("NewRecordEnter");
    t->TransitionToState("NewRecordShow", kNewRecordInSeconds);
  }
  Sounds::Play("NewRecord");
  Ref<UIHud> self(this);
  DelayedAction::realtimeSinceStartup()->Delay(kNewRecordShownSeconds, [self, said] {
    if (!self || self->newRecordSaid_ != said) return;
    self->sayingNewRecord_ = false;
    if (Transition* t = self->NewRecordTransition.Get())
      t->TransitionToState("NewRecordLeave", kNewRecordOutSeconds);
  });
}

PlayHint& UIHud::TheHint() {
  if (!hint_) {
    const GameSession& session = GameSession::Instance();
    hint_.emplace(session.GetHintRiseDone(), session.GetHintBoostDone());
  }
  return *hint_;
}

void UIHud::SeeInput() {
  // A finger also holds mouse button 0, so fingers decide first.
  if (Input::touchCount() > 0) {
    TheHint().SetInput(HintInput::Touch);
    return;
  }
  bool keyOrButton = Input::GetMouseButton(0);
  for (KeyCode key : {KeyCode::Space, KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::UpArrow,
                      KeyCode::DownArrow, KeyCode::Return, KeyCode::Tab})
    keyOrButton = keyOrButton || Input::GetKey(key);
  if (keyOrButton) TheHint().SetInput(HintInput::KeyboardMouse);
}

void UIHud::BoostReadinessForHint(bool ready) {
  GameSession& session = GameSession::Instance();
  if (session.state() != GameState::Playing || TheHint().Done()) return;
  if (ready) {
    TheHint().BoostReady();
  } else if (TheHint().Boosted()) {
    // Not ready during play only once a boost has started.
    session.SetHintBoostDone(true);
  }
  RefreshHint();
}

void UIHud::Update() {
  SeeInput();
  GameSession& session = GameSession::Instance();
  if (session.state() == GameState::Playing && session.IsPressed() && TheHint().Rose())
    session.SetHintRiseDone(true);
  RefreshHint();
  KeepHintFadingIn();
}

void UIHud::KeepHintFadingIn() {
  // Showing the view puts every transition below it at rest, which can stop the hint's fade
  // halfway: it goes on from where it stopped.
  Transition* t = HintTransition.Get();
  if (!t || shownHint_.empty() || t->isLerping()) return;
  const PositionAndScale* shown = t->GetState("HintShow");
  const CanvasGroup* group = t->gameObject()->GetComponent<CanvasGroup>();
  if (shown && group && group->alpha != shown->Alpha)
    t->TransitionToState("HintShow", kHintInSeconds);
}

void UIHud::RefreshHint() {
  const GameState state = GameSession::Instance().state();
  const bool inRound = state == GameState::WaitingToPlay || state == GameState::Playing;
  const PlayHint& hint = TheHint();
  // Read every frame: a view of the hint's own text, copied only when it changes.
  const std::string_view text = inRound ? hint.Text() : std::string_view();
  // Held every frame: showing the view may switch on what lies below it.
  if (GameObject* panel = Hint.Get()) SetActiveIfNeeded(*panel, !text.empty());
  if (text == shownHint_) return;
  const bool appears = shownHint_.empty();
  shownHint_ = std::string(text);
  if (text.empty()) return;
  if (Text* label = HintText.Get()) label->text = shownHint_;
  const HintPicture picture = hint.Picture();
  const std::pair<Ref<GameObject>*, HintPicture> pictures[] = {
      {&HintFinger, HintPicture::Finger},
      {&HintTwoFingers, HintPicture::TwoFingers},
      {&HintSpace, HintPicture::SpaceKey},
      {&HintSpaceAndArrow, HintPicture::SpaceAndArrowKeys}};
  for (const auto& [object, shows] : pictures)
    if (GameObject* go = object->Get()) SetActiveIfNeeded(*go, shows == picture);
  if (Transition* t = HintTransition.Get(); t && appears) {
    t->TransitionInstant("HintEnter");
    t->TransitionToState("HintShow", kHintInSeconds);
  }
}

void UIHud::SetRoomName(const std::string& roomName, bool isNumbered) {
  if (roomName.empty()) return;
  std::string shown = roomName;
  if (isNumbered) {
    // Counted under the bare name, before the number is appended; rooms shown without a number do
    // not advance the count.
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
    // Snaps to the starting state first, so the badge comes in from there even if an earlier
    // "Leave" has not finished.
    t->TransitionInstant(TransitionState::Enter);
    t->TransitionToState("ShowBoost", kBoostSeconds);
  }
  if (Animator* animator = BoostAnimator.Get()) animator->SetTrigger("BoostReady");
  Sounds::Play("BoostReady");
  SetBoostObjects(true);
}

void UIHud::HideCanBoost() {
  // Before the first ShowCanBoost this returns at once, so the two boost objects keep the active
  // state they were loaded with.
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
  // A room that reached "Klassrum 3" in this run shows "Klassrum 1" in the next.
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
  // A second close during the delay is dropped without a sound, so only one resume is scheduled.
  if (isResuming_) return;
  Sounds::Play("Click");
  // With time already running there is nothing to resume, and the music is left alone.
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
