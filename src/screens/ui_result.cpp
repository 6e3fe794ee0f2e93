/*
 * Fills, shows and hides the result screen and leads on from it. SetResult has the lines composed
 * once from the run's numbers, copies them into the text objects that are present, keeps them for
 * later queries and then shows the view. Both buttons stop the fire first, then hand over to the
 * menus if there are any, or else restart the level directly.
 */
#include "screens/ui_result.h"

#include <cstdint>

#include "core/sounds.h"
#include "fire/fire_system.h"
#include "fire/fire_wall.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/format/string_format.h"
#include "platform/math/random.h"
#include "platform/objects/game_object.h"
#include "platform/objects/methods.h"
#include "platform/render/text.h"
#include "screens/destruction_cost.h"
#include "screens/menu_views.h"
#include "screens/menus.h"
#include "screens/result_texts.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember {

UIResult* UIResult::Find() {
  View* resultView = MenuView("Result");
  return resultView ? resultView->gameObject()->GetComponent<UIResult>() : nullptr;
}

void UIResult::Awake() {
  view_ = gameObject()->GetComponent<View>();
  ClearResult(true);
}

void UIResult::ClearResult(bool instant) {
  View* shown = view_.Get();
  if (instant) {
    // Title and record are left out: SetResult rewrites them on every result.
    for (const Ref<Text>& line : {Cost, CostItem, Distance, Matchboxes})
      if (Text* text = line.Get()) text->text.clear();
    if (GameObject* badge = NewRecord.Get()) badge->SetActive(false);
    if (shown) shown->SetVisibilityInstant(false);
  } else if (shown) {
    shown->SetVisibility(false, false);
  }
}

void UIResult::SetResult(bool success, float /*seconds*/, float fires, float distance,
                         int pickupCount) {
  Debug::Log("SetResult");
  ResultTexts texts = ComposeResult(success, fires, distance, PriceItems());
  // The composed texts name the item by raw pointer. Finding the table entry with the same object
  // lets unit_ hold a Ref instead, and the reset keeps the last result's item from lingering when
  // there is no match.
  unit_ = nullptr;
  for (const Ref<PriceTableItem>& item : priceTable)
    if (texts.unit && item.Get() == texts.unit) unit_ = item;
  if (Text* text = Title.Get()) text->text = texts.title;
  if (Text* text = Cost.Get()) text->text = texts.cost;
  // Without an item the line keeps its earlier text, which is empty after an instant clear.
  if (Text* text = CostItem.Get(); text && texts.item) text->text = *texts.item;
  if (Text* text = Highscore.Get()) text->text = texts.record;
  if (Text* text = Distance.Get()) text->text = texts.distance;
  if (Text* text = Matchboxes.Get()) text->text = MatchboxLine(pickupCount);
  if (GameObject* badge = NewRecord.Get()) badge->SetActive(texts.newRecord);
  // Moved only after the last read of texts above.
  shown_ = std::move(texts);

  // Covers a result that arrives before Awake has found the view.
  if (!view_) view_ = gameObject()->GetComponent<View>();
  if (View* shown = view_.Get()) shown->SetVisibility(true, false);
}

std::vector<const PriceTableItem*> UIResult::PriceItems() const {
  std::vector<const PriceTableItem*> table;
  table.reserve(priceTable.size());
  // Nothing is filtered, so positions match priceTable and an empty slot comes through as null.
  for (const Ref<PriceTableItem>& item : priceTable) table.push_back(item.Get());
  return table;
}

void UIResult::StopFire() {
  if (FireSystem* fire = FireSystem::Instance.Get()) {
    fire->Clear();
    fire->SetRunning(false);
    // The wall is looked up in the fire's own scene, so without a fire system it is left alone.
    if (FireWall* wall = FireWall::InstanceIn(fire->gameObject()->scene())) wall->OnRestart();
  }
}

void UIResult::PlayAgainButtonClicked() {
  Sounds::Play("Click");
  StopFire();
  if (Menus* menus = Menus::Instance.Get())
    menus->PlayAgain();
  else if (Level* level = Level::Instance.Get())
    level->Restart();
}

void UIResult::ContinueButtonClicked() {
  Sounds::Play("Click");
  StopFire();
  if (Menus* menus = Menus::Instance.Get()) {
    menus->GotoMainMenu();
  } else if (Level* level = Level::Instance.Get()) {
    // The game scene runs without the menu: straight into the next round.
    level->Restart();
  }
}

}  // namespace ember
