/*
 * Copies the shared style into the object's text on enabling; with no style or no text it changes
 * nothing.
 */
#include "ui/text_style_behaviour.h"

#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"

namespace ember {

void TextStyleBehaviour::OnEnable() {
  text_ = gameObject()->GetComponent<Text>();
  if (!Style || !text_) return;
  if (!Style->Font.empty()) text_->font = Style->Font;
  text_->fontStyle = Style->FontStyle;
  text_->fontSize = Style->Size;
  text_->lineSpacing = Style->LineSpacing;
}

}  // namespace ember
