#pragma once
// Component: a piece of behaviour or data attached to a GameObject (the Component pattern).
// Every concrete component starts its class body with EMBER_COMPONENT(Type) and declares its
// saved fields once with a Fields(v) template (see fields.h).
#include <memory>
#include <string>
#include <string_view>

#include "platform/objects/fields.h"
#include "platform/objects/object.h"

namespace ember {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  // Components that can be switched off (behaviours, colliders, renderers) honour `enabled`.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> CreateEmpty() const = 0;
  virtual void VisitFields(FieldVisitor& v) = 0;

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled_);
  }

  // Lifecycle, called by the engine; see engine.h for the order.
  /// DestroyImmediate is not allowed inside these: it logs and does nothing (use Destroy).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // OnEnable told and OnDisable not yet
  bool destroyPending_ = false;
};

}  // namespace ember

// Declares the type name, the empty factory and the field hook of a component class.
// Leaves the class body in public access.
#define EMBER_COMPONENT(Type)                                        \
 public:                                                             \
  static constexpr std::string_view kTypeName = #Type;               \
  std::string_view TypeName() const override {                       \
    return kTypeName;                                                \
  }                                                                  \
  std::unique_ptr<::ember::Component> CreateEmpty() const override { \
    return std::make_unique<Type>();                                 \
  }                                                                  \
  void VisitFields(::ember::FieldVisitor& v) override {              \
    this->Fields(v);                                                 \
  }
