#pragma once
// A headless engine with scripted input and a canvas, and helpers that build UI elements the
// way a scene file does (RectTransform first, then the control). The Screen is set per test.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/canvas.h"
#include "platform/controls/event_system.h"
#include "platform/controls/image.h"
#include "platform/controls/rect_transform.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/objects/game_object.h"
#include "platform/render/screen.h"

namespace ember::test {

class UiFixture : public ::testing::Test {
 protected:
  // The fixture's engine starts with clean input and a screen of its own.
  void SetUp() override {
    engine.SetInputSource(&input);
    Screen::SetSize(1920, 1080);
  }

  Canvas* MakeCanvas(int sortingOrder = 0, std::string name = "Canvas") {
    GameObject* go = GameObject::Create(std::move(name));
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }
  // An element with a RectTransform under `parent`, pinned at one anchor point.
  RectTransform* MakeRect(Component& parent, std::string name, Vector2 anchor, Vector2 position,
                          Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform().SetParent(&parent.transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return rt;
  }
  template <class T>
  T* MakeControl(Component& parent, std::string name, Vector2 position, Vector2 size) {
    RectTransform* rt = MakeRect(parent, std::move(name), {0.5f, 0.5f}, position, size);
    Image* image = rt->gameObject()->AddComponent<Image>();
    T* control = rt->gameObject()->template AddComponent<T>();
    control->targetGraphic = image;
    return control;
  }
  EventSystem* MakeEventSystem() {
    return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  // Pointer helpers: pixels of the Screen, origin top left.
  void PressAt(Vector2 pixel) {
    input.SetMousePosition(pixel);
    input.SetMouseButton0(true);
    engine.RunFrames(1);
  }
  void DragTo(Vector2 pixel) {
    input.SetMousePosition(pixel);
    engine.RunFrames(1);
  }
  void Release() {
    input.SetMouseButton0(false);
    engine.RunFrames(1);
  }
  void Click(Vector2 pixel) {
    PressAt(pixel);
    Release();
  }
  void Tap(KeyCode key) {
    input.SetKey(key, true);
    engine.RunFrames(1);
    input.SetKey(key, false);
    engine.RunFrames(1);
  }

  ScriptedInput input;  // outlives the engine that polls it
  Engine engine;
};

}  // namespace ember::test
