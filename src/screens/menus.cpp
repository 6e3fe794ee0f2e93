/*
 * Drives the menu: which screen shows, which session state goes with it, and when the game scene
 * is loaded or restarted. First play, later plays and repeats all end in LoadAndPlay; the first
 * one goes through the intro cutscene beforehand. Steps that wait for a view to hide, a cutscene
 * to end or a load to complete keep a subscription in a member and continue in its callback.
 * IsSchoolBurnt is shared by these paths, and a change to it reaches the scene's objects only
 * through UpdateSchool.
 */
#include "screens/menus.h"

#include "core/delayed_action.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/sound_list.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/objects/methods.h"
#include "platform/objects/transform.h"
#include "platform/render/quality_settings.h"
#include "platform/scenes/scene_manager.h"
#include "screens/animation_trigger_listener.h"
#include "screens/pause_settings.h"
#include "ui/transition.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember {
namespace {

// A short breath before a scene load starts, so the loading screen has begun to show.
constexpr float kLoadDelay = 0.3f;

// The first listener on the view's object or below it, active or not.
AnimationTriggerListener* ListenerBelow(View* view) {
  if (!view) return nullptr;
  return view->gameObject()->GetComponentInChildren<AnimationTriggerListener>(true);
}

// An unassigned or destroyed object is skipped, so a menu without one of them still works.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// The instance and the view group are set here, ahead of Start, which already shows a view through
// the group. The sounds node is filled only while it has no children, so existing sources are not
// doubled.
void Menus::Awake() {
  Instance = this;
  viewGroup = gameObject()->GetComponentInParent<ViewGroup>();
  roundScreens_.Listen(*this);
  // The scene's "Sounds" node is filled from the sound list, one source per sound routed to its
  // mixer group, before the view group (after this component) registers what is below it.
  if (viewGroup)
    if (Transform* sounds = viewGroup->transform().Find("Sounds");
        sounds && sounds->children().empty())
      BuildSoundsNode(sounds);
}

void Menus::Start() {
  // The frame rate is the battery setting's to choose, not the display's.
  QualitySettings::SetVSyncCount(0);
  if (viewGroup) {
    if (View* panel = viewGroup->GetViewByName("PauseSettings"))
      if (PauseSettings* settings = panel->gameObject()->GetComponent<PauseSettings>())
        settings->Startup();
    viewGroup->ShowView("Intro", false);
  }
  UpdateSchool();
}

void Menus::Update() {
  keys_.Update(*this);
}

void Menus::OnDestroy() {
  // Only the registered menu clears the reference; another one being destroyed leaves it in place.
  if (Instance == this) Instance.Reset();
}

// Play and Repair exclude each other: a burnt school offers only the repair, which must come
// before the next play from here.
void Menus::UpdateSchool() {
  SetActive(School, !IsSchoolBurnt);
  SetActive(PlayButton, !IsSchoolBurnt);
  SetActive(SchoolBurnt, IsSchoolBurnt);
  SetActive(RepairButton, IsSchoolBurnt);
}

void Menus::GotoMainMenu() {
  GameSession::Instance().SetState(GameState::MainMenu);
  Sounds::Play("Click");
  if (viewGroup) viewGroup->ShowView("Main", false);
  // Without a level, as when the intro leads here before any load, the school keeps its state.
  // With one, the round stops running and the school counts as burnt.
  if (Level* level = Level::Instance.Get()) {
    level->SetRunning(false);
    IsSchoolBurnt = true;
    UpdateSchool();
  }
}

void Menus::PlayGame() {
  Sounds::Play("Click");
  if (hasSeenCutscene_) {
    LoadAndPlay();
    return;
  }
  // Set before the cutscene starts, so a skipped showing counts as seen too.
  hasSeenCutscene_ = true;
  View* main = viewGroup ? viewGroup->GetViewByName("Main") : nullptr;
  if (!main) {
    StartIntroCutscene();
    return;
  }
  // Subscribed before the hide begins, so the event cannot be missed; the cutscene starts only
  // once Main is gone.
  mainHidden_ = main->OnHide.Subscribe([this] { StartIntroCutscene(); });
  main->SetVisibility(false);
}

void Menus::StartIntroCutscene() {
  // Used once: left subscribed, every later hide of Main would start the cutscene again.
  mainHidden_.Reset();
  View* cutscene = viewGroup ? viewGroup->GetViewByName("CutsceneIntro") : nullptr;
  if (AnimationTriggerListener* listener = ListenerBelow(cutscene))
    cutsceneDone_ =
        listener->OnTrigger.Subscribe([this](const std::string&) { PlayGameWithoutCutscene(); });
  // Shown when no screen is in a blocking transition: dropped instead, the player would sit in
  // the cutscene's state on an empty screen.
  if (cutscene) viewGroup->ShowViewWhenAble(*cutscene);
  GameSession::Instance().SetState(GameState::CutsceneIntro);
}

void Menus::PlayGameWithoutCutscene() {
  Sounds::Play("Click");
  LoadAndPlay();
}

void Menus::PlayAgain() {
  Level* level = Level::Instance.Get();
  if (!level) return;
  // What Continue does to the menu, kept for when the player goes back there.
  level->SetRunning(false);
  IsSchoolBurnt = true;
  UpdateSchool();
  LoadAndPlay();
}

void Menus::LoadAndPlay() {
  // A game scene that is already loaded is reused: its level restarts under the HUD. Only the
  // first round pays for a load.
  if (SceneManager::GetSceneByName(kGameScene) != kNoScene) {
    if (viewGroup) viewGroup->ShowView("Hud", false);
    if (Level* level = Level::Instance.Get()) level->Restart();
    return;
  }
  LoadSceneAsync(kGameScene);
}

void Menus::LoadSceneAsync(const std::string& sceneName) {
  // loadId_ is set from the request until completion, so a second request is refused during the
  // initial delay as well.
  if (loadId_) {
    Debug::LogWarning("Already loading something. Cannot load scene " + sceneName, this);
    return;
  }
  if (viewGroup)
    if (View* loading = viewGroup->GetViewByName("Loading")) loading->SetVisibility(true);
  // The callbacks run later, when the menu may be gone, so they test this reference before
  // touching members.
  Ref<Menus> self(this);
  loadId_ = static_cast<std::uint32_t>(
      DelayedAction::realtimeSinceStartup()->Delay(kLoadDelay, [self, sceneName] {
        if (!self) return;
        std::shared_ptr<AsyncOperation> op =
            SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
        self->loadSubscription_ = op->completed.Subscribe([self](AsyncOperation&) {
          if (!self) return;
          if (self->viewGroup) self->viewGroup->ShowView("Hud", false);
          // Clearing the id lets the next load through.
          self->loadId_.reset();
          self->loadSubscription_.Reset();
          self->loadOperation_.reset();
        });
        self->loadOperation_ = std::move(op);
      }));
}

void Menus::RepairSchool() {
  if (!IsSchoolBurnt) return;
  // The flag changes at once, which makes a second press return early, but the objects switch only
  // in OnRebuildDone, after the cutscene.
  IsSchoolBurnt = false;
  Sounds::Play("Click");
  GameSession::Instance().SetState(GameState::Cutscene);
  View* main = viewGroup ? viewGroup->GetViewByName("Main") : nullptr;
  if (main) main->SetVisibilityInstant(false);

  Debug::Log("StartRebuildCutscene", this);
  View* cutscene = viewGroup ? viewGroup->GetViewByName("CutsceneBuildup") : nullptr;
  if (AnimationTriggerListener* listener = ListenerBelow(cutscene))
    rebuildDone_ = listener->OnTrigger.Subscribe([this](const std::string&) { OnRebuildDone(); });
  if (cutscene) viewGroup->ShowViewWhenAble(*cutscene);
}

void Menus::OnRebuildDone() {
  rebuildDone_.Reset();
  View* main = viewGroup ? viewGroup->GetViewByName("Main") : nullptr;
  if (main) {
    viewGroup->ShowView(*main);
    // Elements with a FromRepair state, inactive ones included, jump to it and then animate to
    // Show; the others keep the view's ordinary showing.
    for (Transition* t : main->gameObject()->GetComponentsInChildren<Transition>(true)) {
      if (!t->GetState("FromRepair")) continue;
      t->TransitionInstant("FromRepair");
      t->TransitionToState("Show", View::TransitionDuration);
    }
  }
  GameSession::Instance().SetState(GameState::MainMenu);
  Sounds::Play("RepairDone");
  UpdateSchool();
}

void Menus::OnClickedPauseSettings() {
  View* panel = viewGroup ? viewGroup->GetViewByName("PauseSettings") : nullptr;
  // A panel already on screen gets no second opening and no click sound.
  if (panel && panel->gameObject()->activeSelf()) return;
  ShowPauseSettings(nullptr);
  Sounds::Play("Click");
}

void Menus::ShowPauseSettings(const std::function<void()>& closeCallback) {
  ShowPauseSettings(closeCallback, nullptr);
}

void Menus::ShowPauseSettings(const std::function<void()>& closeCallback,
                              const std::function<void()>& endRoundCallback) {
  View* panel = viewGroup ? viewGroup->GetViewByName("PauseSettings") : nullptr;
  if (!panel) return;
  PauseSettings* settings = panel->gameObject()->GetComponent<PauseSettings>();
  // The end-round choice is offered only when the caller passed a handler for it.
  if (settings) settings->ShowEndRound(endRoundCallback != nullptr);
  panel->SetVisibility(true);
  if (!settings) return;
  // Each opening brings its own handlers, which go again at the panel's next close.
  auto slot = pauseOpenings_.emplace(pauseOpenings_.end());
  // The panel may be destroyed before it is closed, so the closure holds a reference it can test.
  Ref<View> view(panel);
  auto closeWith = [this, slot, view](const std::function<void()>& then) {
    if (view) view->SetVisibility(false);
    // Detaching destroys the closures: keep what is still needed first.
    std::function<void()> callback = then;
    // Erasing the slot drops both handlers of this opening, whichever button was used. The
    // callback runs afterwards, so a panel it opens again gets its own entry.
    pauseOpenings_.erase(slot);
    if (callback) callback();
  };
  slot->closed =
      settings->SubscribeClickedClose([closeWith, closeCallback] { closeWith(closeCallback); });
  if (endRoundCallback)
    slot->endRound = settings->SubscribeClickedEndRound(
        [closeWith, endRoundCallback] { closeWith(endRoundCallback); });
}

}  // namespace ember
