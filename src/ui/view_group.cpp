#include "ui/view_group.h"

#include "core/delayed_action.h"
#include "core/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/controls/event_system.h"
#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"
#include "ui/transition.h"

namespace ember {
namespace {

// The sources on `node` and below whose objects are switched on all the way up to `node`.
// Read from the objects' own flags: while the group wakes, the objects below it may not have
// been told yet that they are active.
std::vector<AudioSource*> ActiveSourcesBelow(Transform& node) {
  std::vector<AudioSource*> active;
  for (AudioSource* source : node.gameObject()->GetComponentsInChildren<AudioSource>(true)) {
    bool on = true;
    for (Transform* t = &source->transform(); on; t = t->parent()) {
      on = t->gameObject()->activeSelf();
      if (t == &node) break;
    }
    if (on) active.push_back(source);
  }
  return active;
}

}  // namespace

void ViewGroup::Awake() {
  // The dispatcher from the resource "EventSystem", kept across scene loads.
  EventSystem::EnsureExists();
  // Without a "Sounds" child the registry keeps what it has.
  if (Transform* sounds = transform().Find("Sounds"))
    Sounds::AddSources(ActiveSourcesBelow(*sounds));

  views.clear();
  for (Transform* child : transform().children())
    if (View* view = child->gameObject()->GetComponent<View>()) views.emplace_back(view);
  for (const Ref<View>& view : views) view->SetVisibilityInstant(false);
  if (!views.empty()) views.front()->SetVisibility(true, false);
}

void ViewGroup::ShowView(View& view, bool backwards) {
  if (IsAnyViewInTransition()) return;
  // A copy: showing and hiding runs designer code that must not disturb the walk.
  std::vector<Ref<View>> all = views;
  for (const Ref<View>& v : all)
    if (v) v->SetVisibility(v.Get() == &view, backwards);
}

void ViewGroup::ShowView(const std::string& viewName, bool backwards) {
  std::vector<Ref<View>> all = views;
  for (const Ref<View>& v : all)
    if (v) v->SetVisibility(v->gameObject()->name == viewName, backwards);
}

View* ViewGroup::GetViewByName(std::string_view viewName) const {
  for (const Ref<View>& v : views)
    if (v && v->gameObject()->name == viewName) return v.Get();
  return nullptr;
}

bool ViewGroup::IsAnyViewInTransition() const {
  for (const Ref<View>& v : views) {
    if (!v || !v->gameObject()->activeInHierarchy()) continue;
    transitionsBuffer_.clear();
    v->gameObject()->GetComponentsInChildren(transitionsBuffer_);
    // A switched-off transition cannot finish, so it does not hold the group up for ever.
    for (const Transition* t : transitionsBuffer_)
      if (t->isLerping() && t->blocksViewChange && t->enabled()) return true;
  }
  return false;
}

void ViewGroup::ShowViewWhenAble(View& view) {
  if (!IsAnyViewInTransition()) {
    ShowView(view, false);
    return;
  }
  // Asks again next frame, for as long as it takes; a group or view gone meanwhile ends it.
  DelayedAction::frames()->Delay(1, [group = Ref<ViewGroup>(this), target = Ref<View>(&view)] {
    if (group && target) group->ShowViewWhenAble(*target);
  });
}

}  // namespace ember
