#pragma once
// ViewGroup: holds the game's screens as its direct children that carry a View, shows one at a
// time, and refuses to switch while a transition that blocks view changes is running. At its
// creation it makes sure a UI input dispatcher exists, registers the sounds under its "Sounds"
// child, hides every view and shows the first one.
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/ref.h"
#include "ui/view.h"

namespace ember {

class Transition;

class ViewGroup : public Component {
  EMBER_COMPONENT(ViewGroup)
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("AutoViewInEditor", AutoViewInEditor);
    v("views", views);
  }

  bool AutoViewInEditor = true;  // for the authoring tool; the game does not read it
  std::vector<Ref<View>> views;  // the children with a View, in child order, found at creation

  void Awake() override;

  void ShowView(View& view) { ShowView(view, false); }
  // Shows `view` and hides every other view, in list order; dropped (not queued) while a
  // blocking transition runs.
  void ShowView(View& view, bool backwards);
  // Shows the view of that name and hides the others, whatever is running. An unknown name
  // hides every view.
  void ShowView(const std::string& viewName, bool backwards);
  // The first view whose object has exactly this name; null if there is none.
  View* GetViewByName(std::string_view viewName) const;
  // True while a shown view has an active transition that runs and blocks view changes.
  bool IsAnyViewInTransition() const;
  // Shows `view` now, or on the first later frame on which nothing blocks.
  void ShowViewWhenAble(View& view);

 private:
  mutable std::vector<Transition*> transitionsBuffer_;
};

}  // namespace ember
