#include "ui/text_style_behaviour.h"

#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"

namespace ember {

void TextStyleBehaviour::OnEnable() {
  text = gameObject()->GetComponent<Text>();
  if (!Style || !text) return;
  if (!Style->Font.empty()) text->font = Style->Font;
  text->fontStyle = Style->FontStyle;
  text->fontSize = Style->Size;
  text->lineSpacing = Style->LineSpacing;
}

EMBER_REGISTER_COMPONENT(TextStyleBehaviour);

}  // namespace ember
