#pragma once
// UIResult: the result screen (the view "Result"). When a run ends it shows the title, the
// distance, the record (storing a beaten record, and saying "Nytt rekord!" then), the matchboxes
// caught and what the fire cost: fifty million kronor plus 16 200 for every burning tile,
// compared with an everyday item from the price table. Its continue button goes back to the main
// menu, or restarts the round when the game scene runs without the menu.
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "platform/render/text.h"
#include "screens/destruction_cost.h"
#include "screens/price_table_item.h"
#include "screens/result_texts.h"
#include "ui/view.h"

namespace ember {

class UIResult final : public Behaviour {
  EMBER_COMPONENT(UIResult)

  Ref<Text> Highscore;
  Ref<Text> Cost;
  Ref<Text> CostItem;
  Ref<Text> Distance;
  Ref<Text> Title;            // "Resultat" or "Game Over"
  Ref<Text> Matchboxes;       // "Tändsticksaskar: 3"
  Ref<GameObject> NewRecord;  // the "Nytt rekord!" badge, shown when the run beat the record
  // The items the cost is compared with; at least one.
  std::vector<Ref<PriceTableItem>> priceTable;

 private:
  Ref<View> view_;

 public:
  static constexpr float CostPerFire = DestructionCost::kCostPerFire;

 private:
  Ref<PriceTableItem> unit_;  // the item of the result on screen
  std::optional<ResultTexts> shown_;

 public:
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Highscore", Highscore);
    v("Cost", Cost);
    v("CostItem", CostItem);
    v("Distance", Distance);
    v("Title", Title);
    v("Matchboxes", Matchboxes);
    v("NewRecord", NewRecord);
    v("priceTable", priceTable);
  }

  // The result screen of the menu's "Result" view; null when no menu is loaded or it has none.
  static UIResult* Find();

  // A run has ended: whether it reached the finish, its seconds, the burning tiles, the metres
  // flown and the matchboxes caught (the seconds are not shown).
  void SetResult(bool success, float seconds, float fires, float distance, int pickupCount);
  // Hides the screen: at once, emptying the cost, item, distance and matchbox lines and taking
  // the record badge away; or with its transitions, leaving every line as it is until the next
  // result.
  void ClearResult(bool instant);
  // Bound to the continue button.
  void ContinueButtonClicked();
  // Bound to "Spela igen": the next round at once, without the menu.
  void PlayAgainButtonClicked();
  // The price table's items, as ComposeResult takes them.
  std::vector<const PriceTableItem*> PriceItems() const;

  // The item the shown result is compared with; null before the first result.
  const PriceTableItem* Unit() const { return unit_.Get(); }
  // The lines of the last result set, as composed for it; none before the first.
  const std::optional<ResultTexts>& ShownTexts() const { return shown_; }

  void Awake() override;

 private:
  // The fire behind the result stops at once and the wall goes back to wait at its start.
  static void StopFire();
};

}  // namespace ember
