/*
 * Writes the stored high score to the object's Text, once at start and again on each change to
 * WaitingToPlay.
 */
#include "screens/record_text.h"

#include "flow/game_session.h"
#include "platform/data/component_registry.h"
#include "platform/format/string_format.h"
#include "platform/objects/game_object.h"
#include "platform/render/text.h"

namespace ember {

void RecordText::Start() {
  // The handler uses this component, so the component itself holds the subscription.
  stateChanged_ = GameSession::Instance().OnGameStateChanged.Subscribe([this](GameState state) {
    if (state == GameState::WaitingToPlay) Refresh();
  });
  text_ = gameObject()->GetComponent<Text>();
  Refresh();
}

void RecordText::Refresh() {
  Text* label = text_.Get();
  if (!label) return;  // the text has been destroyed
  // A record of exactly 0 empties the label, replacing whatever it showed before.
  float record = GameSession::Instance().GetHighscore();
  // Halves round away from zero: 152.5 shows 153.
  label->text = record == 0 ? std::string() : Format("Rekord:\n{0:0} meter", record);
}

}  // namespace ember
