/*
 * Connects the curves of an animation clip, which name their targets as text, to fields of live
 * objects, and writes the sampled values there. FieldFinder walks a component's fields for one
 * property and yields either a pointer to it or a reason why it cannot be animated. CheckBinding
 * runs that search on a throwaway component, while ClipBindings runs it on the real ones. Bind
 * comes first; Apply then does nothing but evaluate and write, except that it searches again for
 * lost targets. Throughout, an empty reason text means success.
 */
#include "platform/animation/animation_binding.h"

#include "platform/animation/animation_clip.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"

namespace ember {

namespace {

// Walks a component's Fields looking for one dotted property name.
class FieldFinder final : public FieldVisitor {
 public:
  // Splits at the first dot only: "color.r" gives head "color" and rest "r", and "a.b.x" gives "a"
  // and "b.x". Without a dot the rest is empty. Both parts are views into the caller's text, which
  // must outlive the finder.
  FieldFinder(std::string_view owner, std::string_view property) : owner_(owner) {
    std::size_t dot = property.find('.');
    head_ = property.substr(0, dot);
    rest_ = dot == std::string_view::npos ? std::string_view{} : property.substr(dot + 1);
  }

  // True once the name has matched, even if the field turned out not to be animatable, so callers
  // must look at error() as well.
  bool found() const { return seen_; }
  const std::string& error() const { return error_; }
  const AnimatableField& field() const { return field_; }

  void Visit(const char* name, bool& v) override {
    // The field's address is kept, not its value, so later writes go straight into the component.
    if (Scalar(name, "bool")) field_.flag = &v;
  }
  void Visit(const char* name, int&) override { NotAnimatable(name, "an int"); }
  void Visit(const char* name, float& v) override {
    if (Scalar(name, "float")) field_.number = &v;
  }
  void Visit(const char* name, std::string&) override { NotAnimatable(name, "a text"); }
  void Visit(const char* name, Vector2& v) override {
    if (Mine(name)) Channel("a Vector2", {{"x", &v.x}, {"y", &v.y}});
  }
  void Visit(const char* name, Vector3& v) override {
    if (Mine(name)) Channel("a Vector3", {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
  }
  void Visit(const char* name, Color& v) override {
    if (Mine(name)) Channel("a Color", {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}});
  }
  void VisitEnum(const char* name, int&, const EnumInfo&) override {
    NotAnimatable(name, "a choice of names");
  }
  void VisitRef(const char* name, RefSlot&) override { NotAnimatable(name, "a reference"); }
  void VisitList(const char* name, ListSlot&) override { NotAnimatable(name, "a list"); }
  void VisitStruct(const char* name, StructSlot& s) override {
    if (!Mine(name)) return;
    // The longer owner name makes errors from the inner search show the whole path, such as
    // Type.group.field.
    std::string owner = owner_ + "." + std::string(head_);
    if (rest_.empty()) {
      error_ = owner + " is a group of fields: name one of them";
      return;
    }
    // The nested finder handles the rest of the name, so groups within groups work to any depth.
    FieldFinder inner(owner, rest_);
    s.Visit(inner);
    if (inner.found()) {
      field_ = inner.field();
      // A field that was found but is unsuitable still counts as found, so its reason must be
      // passed up along with it.
      error_ = inner.error();
    } else {
      error_ = owner + " has no field \"" + std::string(rest_) + "\"";
    }
  }

 private:
  struct Named {
    const char* name;
    float* channel;
  };

  // The first field of the name counts (a Fields that repeats a name is not ours to judge).
  bool Mine(const char* name) {
    // Once a name has matched, later fields are ignored, so a result or an error already noted is
    // not overwritten.
    if (seen_ || head_ != name) return false;
    seen_ = true;
    return true;
  }
  bool Scalar(const char* name, const char* kind) {
    if (!Mine(name)) return false;
    // A bool or a number has no parts, so something like "enabled.x" matches the field but ends in
    // an error.
    if (rest_.empty()) return true;
    error_ = owner_ + "." + std::string(head_) + " is a " + kind + ": it has no \"" +
             std::string(rest_) + "\"";
    return false;
  }
  void NotAnimatable(const char* name, const char* kind) {
    if (Mine(name))
      error_ = owner_ + "." + std::string(head_) + " is " + kind + ", which cannot be animated";
  }
  void Channel(const char* kind, std::initializer_list<Named> channels) {
    std::string names;
    for (const Named& c : channels) {
      // For "position.y" on a Vector3 this picks the address of y. The names gathered on the way
      // serve only the error text, which lists the channels one could have asked for.
      if (rest_ == c.name) {
        field_.number = c.channel;
        return;
      }
      names += std::string(names.empty() ? "" : ", ") + "." + c.name;
    }
    std::string owner = owner_ + "." + std::string(head_);
    error_ = rest_.empty()
                 ? owner + " is " + kind + ": name a channel (" + names + ")"
                 : owner + " has no channel \"" + std::string(rest_) + "\" (" + names + ")";
  }

  std::string owner_;
  std::string_view head_, rest_;
  bool seen_ = false;
  std::string error_;
  AnimatableField field_;
};

constexpr std::string_view kGameObject = "GameObject";
constexpr std::string_view kActive = "active";
constexpr std::string_view kEnabled = "enabled";

// Takes the first living component of the type, so when an object carries two of them the second
// is not animated. Dead components still in the list are passed over.
Component* FindComponent(GameObject& object, std::string_view typeName) {
  for (auto& c : object.components())
    if (c->TypeName() == typeName && c->IsAlive()) return c.get();
  return nullptr;
}

// Either a float or a bool; the curve's value becomes the field's.
void Write(const AnimatableField& field, float value) {
  // A field holds a number or a flag. The flag's limit is strict: 0.5 gives false, 0.51 gives
  // true.
  if (field.number)
    *field.number = value;
  else if (field.flag)
    *field.flag = value > 0.5f;
}

}  // namespace

std::string FindAnimatableField(Component& component, std::string_view property,
                                AnimatableField& out) {
  // Cleared first, so that after a failure the caller holds no pointer from an earlier search.
  out = {};
  if (property.empty()) return "no property named";
  FieldFinder finder(component.TypeName(), property);
  component.VisitFields(finder);
  // Only the part before the first dot is quoted, since that is the name that failed to match; a
  // wrong part after it is reported by the finder's own error.
  if (!finder.found())
    return std::string(component.TypeName()) + " has no field \"" +
           std::string(property.substr(0, property.find('.'))) + "\"";
  if (!finder.error().empty()) return finder.error();
  out = finder.field();
  return {};
}

// Checks a curve without any scene object: only the type and property are tested, not the path.
std::string CheckBinding(const AnimationCurveBinding& binding) {
  if (binding.component == kGameObject)
    return binding.property == kActive
               ? std::string()
               : "GameObject has only \"active\", not \"" + binding.property + "\"";
  // Every object has a Transform, made with the object rather than from the registry.
  std::unique_ptr<Component> sample = binding.component == Transform::kTypeName
                                          ? std::make_unique<Transform>()
                                          : ComponentRegistry::Shared().Create(binding.component);
  if (!sample) return "unknown component type \"" + binding.component + "\"";
  // Its pointers lead into the sample, which dies on return, so only the reason text leaves this
  // function.
  AnimatableField field;
  return FindAnimatableField(*sample, binding.property, field);
}

void ClipBindings::Bind(GameObject& root, const AnimationClip& clip) {
  clip_ = &clip;
  // One binding per curve, at the same index; Apply relies on this pairing. Fresh entries also
  // forget earlier warnings, so binding again may warn again.
  bindings_.assign(clip.curves.size(), PropertyBinding{});
  for (std::size_t i = 0; i < clip.curves.size(); ++i) Resolve(root, clip.curves[i], bindings_[i]);
}

void ClipBindings::Clear() {
  clip_ = nullptr;
  bindings_.clear();
}

void ClipBindings::Resolve(GameObject& root, const AnimationCurveBinding& curve,
                           PropertyBinding& binding) {
  // The warned mark survives the reset. Apply retries a missing target on each call, and without
  // the mark it would log the same warning every time.
  bool warned = binding.warned;
  binding = PropertyBinding{};
  binding.warned = warned;
  std::string why;
  Transform* at = root.transform().Find(curve.path);
  if (!at) {
    why = "no object \"" + curve.path + "\" below it";
  } else if (curve.component == kGameObject) {
    if (curve.property == kActive) {
      binding.kind = PropertyBinding::Kind::Active;
      // The object itself is the target here, so no component is stored; Apply allows for that
      // when it tests for lost targets.
      binding.object = at->gameObject();
      return;
    }
    why = "GameObject has only \"active\", not \"" + curve.property + "\"";
  } else if (Component* c = FindComponent(*at->gameObject(), curve.component); !c) {
    why = "no " + curve.component + " on " +
          (curve.path.empty() ? std::string("its object") : "\"" + curve.path + "\"");
  } else {
    why = FindAnimatableField(*c, curve.property, binding.field);
    if (why.empty()) {
      binding.object = at->gameObject();
      binding.component = c;
      // "enabled" is written through SetEnabled instead of by pointer, so the component's setter
      // runs. The flag test keeps a number field of the same name on the direct route.
      bool viaSetter = curve.property == kEnabled && binding.field.flag;
      binding.kind = viaSetter            ? PropertyBinding::Kind::Enabled
                     : binding.field.flag ? PropertyBinding::Kind::Flag
                                          : PropertyBinding::Kind::Number;
      return;
    }
  }
  if (!binding.warned) {
    binding.warned = true;
    Debug::LogWarning("Animation " + clip_->name + " on " + root.name + " cannot animate " +
                          curve.component + "." + curve.property + ": " + why,
                      &root);
  }
}

void ClipBindings::Apply(GameObject& root, float sampleTime) {
  // The clip is remembered locally so that the loop can notice when clip_ changes under it.
  const AnimationClip* clip = clip_;
  if (!clip) return;
  // Switching an object off can reset the animator, which clears these bindings: stop then.
  for (std::size_t i = 0; clip_ == clip && i < bindings_.size() && i < clip->curves.size(); ++i) {
    const AnimationCurveBinding& curve = clip->curves[i];
    PropertyBinding& b = bindings_[i];
    // A target that went away (or never was) is looked for again: it may come back.
    bool lost = b.kind == PropertyBinding::Kind::Missing || !b.object ||
                (b.kind != PropertyBinding::Kind::Active && !b.component);
    if (lost) Resolve(root, curve, b);
    // The search failed again: this curve is skipped for now and the others still run.
    if (b.kind == PropertyBinding::Kind::Missing) continue;
    // The second argument tells Evaluate whether the target is an on/off value rather than a
    // number.
    float value = curve.Evaluate(sampleTime, b.kind != PropertyBinding::Kind::Number);
    switch (b.kind) {
      case PropertyBinding::Kind::Active:
        // SetActive is called only on a real change: 0.7 on an object that is already active does
        // nothing. `b` must not be used after the call, which may have emptied bindings_.
        if (b.object->activeSelf() != (value > 0.5f)) b.object->SetActive(value > 0.5f);
        break;
      case PropertyBinding::Kind::Enabled:
        // The same comparison spares the setter a call when the state already fits.
        if (b.component->enabled() != (value > 0.5f)) b.component->SetEnabled(value > 0.5f);
        break;
      default:
        // Plain numbers and flags are written on every call, without comparing first.
        Write(b.field, value);
        break;
    }
  }
}

}  // namespace ember
