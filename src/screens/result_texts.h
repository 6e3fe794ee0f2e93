#pragma once
// The lines of the result screen for a finished run: the title, the distance, the record
// (a beaten record is stored), the cost and the comparison with an everyday item. The result
// screen shows them; `ember sim` prints them, so a balancing run reads what a player would.
#include <optional>
#include <span>
#include <string>

namespace ember {

class PriceTableItem;

struct ResultTexts {
  std::string title;     // "Resultat" or "Game Over"
  std::string distance;  // "52 meter"
  std::string record;    // "Rekord: 153 meter"
  std::string cost;  // "Förstörelse: 50.453.600 kr", or the question a run without fire leaves
  // "Vilket motsvarar ca 420 begagnade bilar"; none without fire (the screen keeps its line),
  // empty without an item to compare with.
  std::optional<std::string> item;
  const PriceTableItem* unit = nullptr;  // the item chosen from the table
  bool newRecord = false;                // the run beat the stored record: "Nytt rekord!"
};

// The result screen's count of the matchboxes caught: "Tändsticksaskar: 3".
std::string MatchboxLine(int count);

// Chooses the item (random picks from `priceTable`) and stores the record when `distance`
// beats it.
ResultTexts ComposeResult(bool success, float fires, float distance,
                          std::span<const PriceTableItem* const> priceTable);

}  // namespace ember
