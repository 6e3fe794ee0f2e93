/*
 * Each culture is a function-local static, built on first use and alive until the program ends, so
 * Find hands out plain pointers that the caller does not own.
 */
#include "platform/format/culture.h"

namespace ember {

const Culture& Culture::Invariant() {
  static const Culture kCulture{"", ".", ","};
  return kCulture;
}

const Culture& Culture::German() {
  static const Culture kCulture{"de-DE", ",", "."};
  return kCulture;
}

const Culture& Culture::Swedish() {
  static const Culture kCulture{"sv-SE", ",", "\u00a0"};
  return kCulture;
}

const Culture* Culture::Find(std::string_view name) {
  for (const Culture* c : {&Invariant(), &German(), &Swedish()}) {
    if (c->name == name) return c;
  }
  return nullptr;
}

}  // namespace ember
