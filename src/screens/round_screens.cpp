/*
 * Passes round events from Level, Player and GameSession on to the HUD and the result screen.
 * Listen makes the subscriptions, handlers touch a screen only while their menu is the current
 * one, and screens are looked up on demand and kept in refs. A finished round is answered through
 * `end.shown`.
 */
#include "screens/round_screens.h"

#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/game_state.h"
#include "platform/objects/game_object.h"
#include "player/player.h"
#include "screens/menu_views.h"
#include "screens/menus.h"
#include "ui/view.h"
#include "ui/view_group.h"
#include "world/section.h"

namespace ember {

// The handlers capture `this`, so this object must stay at one address while its subscriptions
// live.
void RoundScreens::Listen(Menus& menus) {
  menus_ = &menus;
  finishing_ = Level::Finishing.Subscribe([this](Level::RoundEnd& end) { OnFinishing(end); });
  secondStage_ = Level::RestartSecondStage.Subscribe([this] { OnRestartSecondStage(); });
  distance_ = Player::DistanceMeasured.Subscribe([this](float distance) {
    if (UIHud* hud = Hud()) hud->SetDistance(distance);
  });
  section_ = Player::SectionShown.Subscribe([this](const Section& section) {
    if (UIHud* hud = Hud()) hud->SetRoomName(section.SectionName, section.isNameNumbered);
  });
  boostReadiness_ = Player::BoostReadiness.Subscribe([this](bool ready) {
    UIHud* hud = Hud();
    if (!hud) return;
    if (ready)
      hud->ShowCanBoost();
    else
      hud->HideCanBoost();
    hud->BoostReadinessForHint(ready);
  });
  pickups_ = Level::PickupsCounted.Subscribe([this](int count) {
    if (UIHud* hud = Hud()) hud->SetMatchboxes(count);
  });
  stateChanged_ = GameSession::Instance().OnGameStateChanged.Subscribe([this](GameState state) {
    if (state != GameState::WaitingToPlay) return;
    if (UIHud* hud = Hud()) hud->OnRoundWaiting();
  });
  boostCharge_ = Player::BoostCharge.Subscribe([this](float charge) {
    if (UIHud* hud = Hud()) hud->SetBoostAmountPercent(charge);
  });
  stopped_ = Player::Stopped.Subscribe([this] {
    if (UIHud* hud = Hud()) hud->OnFinish();
  });
}

// The Level and Player events are static and reach every listener, so a menu that is not
// Menus::Instance has to ignore them.
bool RoundScreens::IsTheMenus() const {
  return menus_ && Menus::Instance == menus_.Get();
}

UIHud* RoundScreens::Hud() {
  if (!IsTheMenus()) return nullptr;
  // An empty ref is looked up again at the next event, so a HUD that appears late is still found.
  if (!hud_) hud_ = UIHud::Find();
  return hud_.Get();
}

// An early return leaves `end.shown` as the sender set it; it becomes true only after the screen
// has been filled.
void RoundScreens::OnFinishing(Level::RoundEnd& end) {
  if (!IsTheMenus()) return;
  ViewGroup* group = MenuViewGroup();
  if (group) {
    if (View* hud = group->GetViewByName("Hud")) hud->SetVisibility(false);
    if (!result_) result_ = UIResult::Find();
  }
  UIResult* screen = result_.Get();
  if (!screen) return;
  screen->gameObject()->SetActive(true);
  const FireSystem* fire = FireSystem::Instance.Get();
  const float fires = fire ? static_cast<float>(fire->GetFireCount()) : 0;
  screen->SetResult(end.success, end.seconds, fires, end.distance, end.pickupCount);
  if (group) group->ShowView("Result", false);
  end.shown = true;
}

void RoundScreens::OnRestartSecondStage() {
  if (!IsTheMenus()) return;
  // Until a round has ended `result_` is empty and there is nothing to clear.
  if (UIResult* screen = result_.Get()) screen->ClearResult(false);
}

}  // namespace ember
