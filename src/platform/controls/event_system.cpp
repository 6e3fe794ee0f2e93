#include "platform/controls/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/image.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/objects/game_object.h"
#include "platform/render/screen.h"
#include "platform/scenes/resources.h"
#include "platform/time/time.h"

namespace ember {

namespace {

constexpr const char* kResourceName = "EventSystem";
Ref<EventSystem> instance;

// Whether the node itself takes a press: a raycast-target image, or a control.
bool IsTarget(const UiNode& node) {
  if (!node.blocksRaycasts) return false;
  if (node.image && node.image->enabled() && node.image->raycastTarget) return true;
  Selectable* control = node.object->GetComponent<Selectable>();
  return control && control->enabled();
}

Vector2 Centre(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

EventSystem* EventSystem::current() {
  return instance.Get();
}

EventSystem* EventSystem::EnsureExists() {
  if (instance) return instance.Get();
  GameObject* templ = Resources::Load<GameObject>(kResourceName);
  if (!templ) return nullptr;
  if (!templ->GetComponent<EventSystem>()) {
    Debug::LogError("The resource EventSystem carries no EventSystem");
    return nullptr;
  }
  GameObject* made = Instantiate(*templ);
  DontDestroyOnLoad(made);
  if (!instance) instance = made->GetComponent<EventSystem>();
  return instance.Get();
}

void EventSystem::Awake() {
  // The first one rules; a second one (a scene that brings its own) stays idle.
  if (!instance) instance = this;
}

void EventSystem::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

const UiLayout& EventSystem::Layout() const {
  layout_.Build(Screen::width(), Screen::height());
  return layout_;
}

const UiNode* EventSystem::TopTargetAt(const UiLayout& layout, Vector2 pixel) {
  const auto& nodes = layout.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->rect.Contains(pixel) && IsTarget(*it)) return &*it;
  return nullptr;
}

Selectable* EventSystem::ControlAt(Vector2 pixel) const {
  const UiNode* hit = TopTargetAt(Layout(), pixel);
  // A press on a control's label or picture belongs to the control.
  return hit ? hit->object->GetComponentInParent<Selectable>() : nullptr;
}

bool EventSystem::BlocksPointerAt(Vector2 pixel) const {
  return TopTargetAt(Layout(), pixel) != nullptr;
}

bool EventSystem::IsPointerOverControl() const {
  if (Input::GetMouseButtonDown(0)) {
    // The game may ask before this frame's Update has seen the press.
    if (pressCheckFrame_ != Time::frameCount()) {
      pressCheckFrame_ = Time::frameCount();
      pressCheckResult_ = BlocksPointerAt(Input::mousePosition());
    }
    return pressCheckResult_;
  }
  if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) return pointerOnUi_;
  return false;
}

bool EventSystem::IsKeyboardCaptured() const {
  if (spaceOnUi_ && (Input::GetKey(KeyCode::Space) || Input::GetKeyUp(KeyCode::Space))) return true;
  Selectable* f = focused_.Get();
  return f && f->IsInteractable();
}

void EventSystem::SetFocus(Selectable* control) {
  focused_ = control;
}

std::vector<Selectable*> EventSystem::FocusOrder() const {
  return FocusOrderIn(Layout());
}

std::vector<Selectable*> EventSystem::FocusOrderIn(const UiLayout& layout) {
  std::vector<Selectable*> order;
  for (const UiNode& node : layout.nodes()) {
    if (!node.interactable || !node.blocksRaycasts) continue;
    // A control under another screen (the pause panel's dim over the HUD) is out of reach.
    const UiNode* top = TopTargetAt(layout, Centre(node.rect));
    Selectable* reached = top ? top->object->GetComponentInParent<Selectable>() : nullptr;
    for (Selectable* s : node.object->GetComponents<Selectable>())
      if (s == reached && s->IsInteractable()) order.push_back(s);
  }
  return order;
}

Selectable* EventSystem::DefaultControl() const {
  return DefaultControlIn(Layout());
}

Selectable* EventSystem::DefaultControlIn(const UiLayout& layout) {
  // The last default control of the focus order, asked for every frame nothing has the focus:
  // the order is walked backwards and a control's reach is looked up only for a default one.
  const auto& nodes = layout.nodes();
  std::vector<Selectable*> controls;
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    if (!node->interactable || !node->blocksRaycasts) continue;
    if (!node->object->GetComponent<Selectable>()) continue;
    controls.clear();
    node->object->GetComponents(controls);
    const Selectable* reached = nullptr;
    bool looked = false;
    for (auto s = controls.rbegin(); s != controls.rend(); ++s) {
      if (!(*s)->isDefault) continue;
      if (!looked) {
        const UiNode* top = TopTargetAt(layout, Centre(node->rect));
        reached = top ? top->object->GetComponentInParent<Selectable>() : nullptr;
        looked = true;
      }
      if (*s == reached && (*s)->IsInteractable()) return *s;
    }
  }
  return nullptr;
}

PointerEvent EventSystem::EventFor(const Selectable& control, Vector2 pixel) const {
  PointerEvent e{pixel, {}};
  if (const UiNode* node = Layout().Find(control.gameObject())) e.rect = node->rect;
  return e;
}

void EventSystem::Update() {
  if (instance.Get() != this) return;
  HandlePointer();
  HandleKeys();
}

void EventSystem::HandlePointer() {
  Vector2 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    const UiNode* hit = TopTargetAt(Layout(), pointer);
    pointerOnUi_ = hit != nullptr;
    pressCheckFrame_ = Time::frameCount();
    pressCheckResult_ = pointerOnUi_;
    // The keyboard's focus gives way to the pointer.
    SetFocus(nullptr);
    Selectable* control = hit ? hit->object->GetComponentInParent<Selectable>() : nullptr;
    if (control && control->IsInteractable()) {
      pressed_ = control;
      control->pressed_ = true;
      control->OnPointerDown(EventFor(*control, pointer));
    }
  } else if (Input::GetMouseButton(0)) {
    if (Selectable* control = pressed_.Get()) control->OnDrag(EventFor(*control, pointer));
  }
  if (Input::GetMouseButtonUp(0)) {
    if (Selectable* control = pressed_.Get()) {
      control->pressed_ = false;
      pressed_ = nullptr;
      control->OnPointerUp(EventFor(*control, pointer));
    }
  }
  // The press stays the UI's through the frame it ends in.
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) pointerOnUi_ = false;

  // Hovering only means something for a mouse: a lifted finger hovers over nothing. A moved
  // pointer is looked up again.
  if (Input::GetMouseButtonDown(0)) touchPress_ = Input::touchCount() > 0;
  Selectable* over = hovered_.Get();
  if (touchPress_ && !Input::GetMouseButton(0))
    over = nullptr;
  else if (pointer != lastPointer_ || Input::GetMouseButtonDown(0))
    over = ControlAt(pointer);
  lastPointer_ = pointer;
  if (over != hovered_.Get()) {
    if (Selectable* old = hovered_.Get()) old->hovered_ = false;
    hovered_ = over;
    if (over) over->hovered_ = true;
  }
}

void EventSystem::HandleKeys() {
  if (!Input::GetKey(KeyCode::Space) && !Input::GetKeyUp(KeyCode::Space)) spaceOnUi_ = false;
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back)) OnBack.Invoke();

  // A control that went away (its screen hidden, switched off) loses the focus.
  if (Selectable* f = focused_.Get()) {
    std::vector<Selectable*> order = FocusOrder();
    if (std::find(order.begin(), order.end(), f) == order.end()) focused_ = nullptr;
  }
  if (Input::GetKeyDown(KeyCode::Tab)) MoveFocus(1);

  Selectable* f = focused_.Get();
  if (!f) {
    heldArrow_ = KeyCode::None;
    PressDefaultControl();
    return;
  }
  settledDefault_ = nullptr;
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
    if (Input::GetKeyDown(KeyCode::Space)) spaceOnUi_ = true;
    f->OnSubmit();
    return;
  }

  // Arrows act when pressed, then repeat while held (on real time: menus work while paused).
  constexpr KeyCode kArrows[] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                                 KeyCode::DownArrow};
  KeyCode act = KeyCode::None;
  for (KeyCode k : kArrows) {
    if (Input::GetKeyDown(k)) {
      heldArrow_ = k;
      arrowTimer_ = repeatDelay;
      act = k;
    }
  }
  if (act == KeyCode::None && heldArrow_ != KeyCode::None) {
    if (!Input::GetKey(heldArrow_)) {
      heldArrow_ = KeyCode::None;
    } else {
      arrowTimer_ -= Time::unscaledDeltaTime();
      if (arrowTimer_ <= 0) {
        arrowTimer_ += repeatRate > 0 ? 1 / repeatRate : repeatDelay;
        act = heldArrow_;
      }
    }
  }
  switch (act) {
    case KeyCode::LeftArrow:
      if (!f->OnMove(-1)) Navigate({-1, 0});
      break;
    case KeyCode::RightArrow:
      if (!f->OnMove(1)) Navigate({1, 0});
      break;
    case KeyCode::UpArrow:
      Navigate({0, -1});
      break;
    case KeyCode::DownArrow:
      Navigate({0, 1});
      break;
    default:
      break;
  }
}

void EventSystem::PressDefaultControl() {
  // Only a screen at rest takes the key: a tap meant for the flame as the result screen slides
  // in must not press its button.
  const UiLayout& layout = Layout();
  Selectable* obvious = DefaultControlIn(layout);
  const UiNode* node = obvious ? layout.Find(obvious->gameObject()) : nullptr;
  const Rect at = node ? node->rect : Rect{};
  const bool settled = obvious && obvious == settledDefault_.Get() && at == settledRect_;
  settledDefault_ = obvious;
  settledRect_ = at;
  if (!settled) return;
  if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::Space)) return;
  if (Input::GetKeyDown(KeyCode::Space)) spaceOnUi_ = true;
  obvious->OnSubmit();
}

void EventSystem::MoveFocus(int step) {
  std::vector<Selectable*> order = FocusOrder();
  if (order.empty()) {
    focused_ = nullptr;
    return;
  }
  auto at = std::find(order.begin(), order.end(), focused_.Get());
  if (at == order.end()) {
    Selectable* obvious = DefaultControl();
    focused_ = obvious ? obvious : step >= 0 ? order.front() : order.back();
    return;
  }
  auto n = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t i = ((at - order.begin()) + step) % n;
  if (i < 0) i += n;
  focused_ = order[static_cast<std::size_t>(i)];
}

void EventSystem::Navigate(Vector2 direction) {
  Selectable* from = focused_.Get();
  const UiLayout& layout = Layout();
  const UiNode* fromNode = from ? layout.Find(from->gameObject()) : nullptr;
  if (!fromNode) return MoveFocus(direction.x + direction.y > 0 ? 1 : -1);
  Vector2 origin = Centre(fromNode->rect);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : FocusOrderIn(layout)) {
    if (s == from) continue;
    const UiNode* node = layout.Find(s->gameObject());
    if (!node) continue;
    Vector2 d = Centre(node->rect) - origin;
    float along = Vector2::Dot(d, direction);
    if (along <= 0.5f) continue;
    // Straight ahead beats off to the side.
    float across = std::fabs(direction.x != 0 ? d.y : d.x);
    float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best)
    focused_ = best;
  else
    MoveFocus(direction.x + direction.y > 0 ? 1 : -1);
}

}  // namespace ember
