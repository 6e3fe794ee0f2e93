#pragma once
// How sprites that follow each other in the draw order with one picture and blend mode are sent.
namespace ember {

enum class SpriteBatching {
  Off,         // every sprite on its own
  TurnedOnly,  // upright sprites are copied as rectangles one by one; the others batch
  On,          // every run of one picture and blend mode is one draw
};

}  // namespace ember
