#pragma once
// TextStyle: a shared look for the game's texts (font family, size, line spacing), kept as a
// data asset in data/styles/ so that one edit restyles every text that uses it. Sizes are pixels
// of the UI's 1920x1080 reference canvas.
#include <cstdint>
#include <string>

#include "platform/data/data_asset.h"
#include "platform/render/text.h"

namespace ember {

class TextStyle : public DataAsset {
  EMBER_DATA_ASSET(TextStyle)
  template <class V>
  void Fields(V& v) {
    v("Font", Font);
    v("Size", Size);
    v("LineSpacing", LineSpacing);
    v("FontStyle", FontStyle);
  }

  std::string Font;  // a fontconfig family; empty keeps the text's own font
  int Size = 32;
  float LineSpacing = 1;
  // Headings and buttons are set in the family's bold face.
  ::ember::FontStyle FontStyle = ::ember::FontStyle::Normal;

  // Changes whenever the name, font, size or line spacing changes, so tools can tell that a
  // style was edited.
  std::int32_t GetFingerprint() const;
};

}  // namespace ember
