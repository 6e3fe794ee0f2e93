#include "platform/format/culture.h"

namespace ember {

const Culture& Culture::Invariant() {
  static const Culture culture{"", ".", ","};
  return culture;
}

const Culture& Culture::German() {
  static const Culture culture{"de-DE", ",", "."};
  return culture;
}

const Culture& Culture::Swedish() {
  static const Culture culture{"sv-SE", ",", "\u00a0"};
  return culture;
}

const Culture* Culture::Find(std::string_view name) {
  for (const Culture* c : {&Invariant(), &German(), &Swedish()}) {
    if (c->name == name) return c;
  }
  return nullptr;
}

}  // namespace ember
