#pragma once
// Parallax: one layer of a section's background. Each frame after all updates it moves along
// with the camera by a fraction of the camera's travel since the section's start, jumps by whole
// picture widths to stay within half a width of the camera (invisible, since the picture repeats
// every Width), keeps its right end before the next section's start, and holds a fixed height
// on screen. Close to its section's start its sprites draw on "Background", further on on
// "FarFarAway".
#include "platform/objects/behaviour.h"

namespace ember {

class Parallax final : public Behaviour {
  EMBER_COMPONENT(Parallax)

  bool isSky = false;
  // Fraction of the camera's travel a sky layer / another layer moves with it.
  float SkySpeed = 0.4f;
  float BackgroundSpeed = 0.2f;
  // Width of one repeat of the layer's picture.
  float Width = 10;
  // Set by the generator: the x the layer's right end must not pass, and its reference start.
  bool LimitRight = false;
  float Right = 0;
  bool LimitLeft = false;
  float Left = 0;
  bool RunInEditor = false;  // an editor setting; nothing in play reads it
  float yOffset = 0;         // the layer's local height at creation

  // The ids of "FarFarAway" and "Background", looked up when the layer wakes.
  int SortingLayer_FarBackground = 0;
  int SortingLayer_Background = 0;

  int index = 0;  // an editor setting; nothing in play reads it
  // The last computed values, kept for inspection.
  float moveFromStart = 0;
  float newXDistanceFromCamera = 0;
  float newX = 0;
  bool IsInfront = false;
  int overflowTimes = 0;

  // Within this distance of its start the layer draws on "Background".
  static constexpr float kInFrontDistance = 30;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("isSky", isSky);
    v("SkySpeed", SkySpeed);
    v("BackgroundSpeed", BackgroundSpeed);
    v("Width", Width);
    v("LimitRight", LimitRight);
    v("Right", Right);
    v("LimitLeft", LimitLeft);
    v("Left", Left);
    v("RunInEditor", RunInEditor);
    v("index", index);
  }

  void Awake() override;
  void LateUpdate() override;

 private:
  void SetSortingLayer(int id);
};

}  // namespace ember
