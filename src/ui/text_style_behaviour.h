#pragma once
// TextStyleBehaviour: gives the Text on its object the font, size and line spacing of a shared
// TextStyle each time it is enabled. Views switch their screens off and on as they hide and
// show, so an edited style reaches every text the next time its screen appears.
#include "platform/objects/component.h"
#include "platform/objects/ref.h"
#include "platform/render/text.h"
#include "ui/text_style.h"

namespace ember {

class TextStyleBehaviour : public Component {
  EMBER_COMPONENT(TextStyleBehaviour)
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("Style", Style);
  }

  Ref<TextStyle> Style;  // none leaves the text as it was designed

  void OnEnable() override;

 private:
  Ref<Text> text_;
};

}  // namespace ember
