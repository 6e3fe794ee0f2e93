#pragma once
// Finding the fields a clip animates: a property name ("alpha", "color.a", "localPosition.x",
// a nested struct's "fill.amount") is looked up through the component's Fields, so any float,
// bool, or channel of a Vector2/Vector3/Color field can be animated without the animation code
// knowing the component. The address of the field is kept between frames, so a Fields must hand
// the visitor the member itself (as every Fields does), never a copy.
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"

namespace ember {

class AnimationClip;
struct AnimationCurveBinding;

struct AnimatableField {
  float* number = nullptr;  // set for a float field or a channel
  bool* flag = nullptr;     // set for a bool field
};

// Finds `property` on `component`; returns the reason when it cannot be animated (empty when
// found).
std::string FindAnimatableField(Component& component, std::string_view property,
                                AnimatableField& out);

// Checks a binding against the registered component types, without any object (for the data
// check); returns the reason it cannot work, empty when it can.
std::string CheckBinding(const AnimationCurveBinding& binding);

// One curve of a clip joined to what it writes on the objects.
struct PropertyBinding {
  enum class Kind { Missing, Number, Flag, Active, Enabled };
  Kind kind = Kind::Missing;
  Ref<GameObject> object;
  Ref<Component> component;
  AnimatableField field;
  bool warned = false;  // a binding that cannot be found is reported once
};

// The bindings of the clip an animator plays, found again when a target goes away.
class ClipBindings {
 public:
  // Joins the clip's curves to the objects below `root`.
  void Bind(GameObject& root, const AnimationClip& clip);
  // Writes the clip's values at `sampleTime`; `root` is the animator's object.
  void Apply(GameObject& root, float sampleTime);
  void Clear();
  const AnimationClip* clip() const { return clip_; }
  const std::vector<PropertyBinding>& bindings() const { return bindings_; }

 private:
  void Resolve(GameObject& root, const AnimationCurveBinding& curve, PropertyBinding& binding);

  const AnimationClip* clip_ = nullptr;
  std::vector<PropertyBinding> bindings_;
};

}  // namespace ember
