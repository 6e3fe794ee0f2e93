/*
 * Copies the text controls of the result screen, if there is one, into a ResultTexts; only the
 * unit comes from a call on the screen itself.
 */
#include "app/shown_result_texts.h"

#include <string>

#include "platform/objects/ref.h"
#include "platform/render/text.h"
#include "screens/ui_result.h"

namespace ember::app {
namespace {

std::string Shown(const Ref<Text>& line) {
  const Text* text = line.Get();
  return text ? text->text : std::string();
}

}  // namespace

std::optional<ResultTexts> ShownResultTexts() {
  const UIResult* screen = UIResult::Find();
  if (!screen) return std::nullopt;
  ResultTexts texts;
  texts.title = Shown(screen->Title);
  texts.distance = Shown(screen->Distance);
  texts.record = Shown(screen->Highscore);
  texts.cost = Shown(screen->Cost);
  // Shown gives an empty string for a missing control as well as a blank one, so either leaves
  // item unassigned.
  if (std::string item = Shown(screen->CostItem); !item.empty()) texts.item = std::move(item);
  texts.unit = screen->Unit();
  return texts;
}

}  // namespace ember::app
