/*
 * Turns a finished run's numbers into the result screen's lines and, on the way, stores a new
 * record in GameSession. The cost and the item line derive from the fire count, while the record
 * depends on distance alone, whether or not the run succeeded.
 */
#include "screens/result_texts.h"

#include "flow/game_session.h"
#include "platform/format/string_format.h"
#include "platform/math/random.h"
#include "screens/destruction_cost.h"
#include "screens/price_table_item.h"

namespace ember {

ResultTexts ComposeResult(bool success, float fires, float distance,
                          std::span<const PriceTableItem* const> priceTable) {
  ResultTexts texts;
  texts.title = success ? "Resultat" : "Game Over";
  texts.unit = DestructionCost::ChooseItem(priceTable, fires,
                                           [](int count) { return Random::Range(0, count); });
  if (fires <= 0) {
    texts.cost = "Hur gick det där till?";
  } else {
    double cost = DestructionCost::Cost(fires);
    texts.cost = DestructionCost::CostLine(cost);
    texts.item = texts.unit ? DestructionCost::ItemLine(
                                  DestructionCost::Count(cost, texts.unit->CostInSEK), *texts.unit)
                            : std::string();
  }
  GameSession& session = GameSession::Instance();
  float record = session.GetHighscore();
  // Only a strictly longer run counts: with 153 stored, 153 changes nothing, while 153.4 is a new
  // record although both lines print 153 meter.
  if (distance > record) {
    session.SetHighscore(distance);
    record = distance;
    texts.newRecord = true;
  }
  // Whole metres, halves away from zero.
  texts.record = Format("Rekord: {0:0} meter", record);
  texts.distance = Format("{0:0} meter", distance);
  return texts;
}

std::string MatchboxLine(int count) {
  return Format("Tändsticksaskar: {0}", count);
}

}  // namespace ember
